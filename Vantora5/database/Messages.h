#pragma once
// Texts the user sees pass through Translate; message boxes translate their text first and carry
// the program's name as caption.
#include "platform/core/MessageSink.h"

#include <string>
#include <string_view>

// The text in the current interface language; the text itself when there is no translation.
std::string Translate(std::string_view text);

int TranslatedMessageBox(std::string_view text, platform::MsgButtons buttons = platform::MsgButtons::Ok,
                         platform::MsgIcon icon = platform::MsgIcon::None);

// The caption of every message box.
inline constexpr const char* kAppName = "Vantora5";
