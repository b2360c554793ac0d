#pragma once
// The message sink of the program's windows: every message box is a modal QMessageBox over the
// active window.
#include "platform/core/MessageSink.h"

namespace platform {

// Shows the request as a QMessageBox and returns the button pressed as an answer id.
int ShowMessageBox(const MessageRequest& request);
// Installs ShowMessageBox as the sink; returns the sink it replaces.
MessageSink InstallWindowMessageSink();

} // namespace platform
