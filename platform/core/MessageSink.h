#pragma once
// Every message box of the program goes through one replaceable sink: the windows install one that
// shows a real box, tests install one that records the text and answers as scripted. Without a
// sink (a core running headless) nothing is shown and the default answer is returned.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Error, Question };
// The answers keep the numbers callers compare with.
enum MsgResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageRequest {
    std::string text;
    std::string caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    // The answer whose button Enter presses (IDNO for a question whose safe answer is No); 0: the
    // first button.
    int defaultAnswer = 0;
};

using MessageSink = std::function<int(const MessageRequest&)>;

// Installs a sink and returns the one it replaces.
MessageSink SetMessageSink(MessageSink sink);
int ShowMessage(const MessageRequest& request);

// While it lives, messages that only inform (one OK button) wait, and are shown in their order when
// it ends: a message box must not wait for the user while a write holds a herd file. A message
// that asks a question is shown at once.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

private:
    MessageSink m_previous;
    std::vector<MessageRequest> m_held;
};

} // namespace platform
