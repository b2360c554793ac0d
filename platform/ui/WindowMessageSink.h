#pragma once
// The message sink of the program's windows: every message box is a modal QMessageBox over the
// active window.
#include "platform/core/MessageSink.h"

#include <string>

namespace platform {

// Shows the request as a QMessageBox and returns the button pressed as an answer id.
int ShowMessageBox(const MessageRequest& request);
// Installs ShowMessageBox as the sink; returns the sink it replaces.
MessageSink InstallWindowMessageSink();
// For runs without anybody at the screen (scripted runs, the programs' own tests): every message's
// text is appended to the file, and answered with the next of the listed answers ("yes", "no",
// "ok", "cancel", "retry", "abort", "ignore", separated by commas), then as closing the box would.
MessageSink LoggingMessageSink(const std::string& logPath, const std::string& answers);
// The sink of a program's run: the logging sink when the environment names a log
// (VANTORA_MESSAGE_LOG, answers in VANTORA_MESSAGE_ANSWERS), else message boxes. True when the run
// is unattended, its messages going to the log.
bool InstallMessageSinkForRun();

} // namespace platform
