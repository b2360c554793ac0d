#include "database/Messages.h"

std::string Translate(std::string_view text) { return std::string(text); }

int TranslatedMessageBox(std::string_view text, platform::MsgButtons buttons, platform::MsgIcon icon) {
    platform::MessageRequest request;
    request.text = Translate(text);
    request.caption = kAppName;
    request.buttons = buttons;
    request.icon = icon;
    return platform::ShowMessage(request);
}
