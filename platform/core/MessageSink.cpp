/*
 * Routes each message request through one process-wide sink, which HeldMessages replaces while it
 * lives and puts back when it ends.
 */
#include "platform/core/MessageSink.h"

namespace platform {

namespace {
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

int DefaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return IDOK;
    case MsgButtons::YesNo: return IDNO;
    case MsgButtons::AbortRetryIgnore: return IDABORT;
    default: return IDCANCEL;
    }
}
} // namespace

MessageSink SetMessageSink(MessageSink sink) {
    MessageSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

int ShowMessage(const MessageRequest& request) {
    if (Sink())
        return Sink()(request);
    return DefaultAnswer(request.buttons);
}

HeldMessages::HeldMessages() {
    m_previous = SetMessageSink([this](const MessageRequest& request) {
        if (request.buttons == MsgButtons::Ok) {
            m_held.push_back(request);
            return int(IDOK);
        }
        // The same choice as in ShowMessage, since m_previous is empty when no sink was installed.
        return m_previous ? m_previous(request) : DefaultAnswer(request.buttons);
    });
}

HeldMessages::~HeldMessages() {
    // The earlier sink goes back first: otherwise ShowMessage would reach the holding one, which
    // appends to m_held while the loop walks it.
    SetMessageSink(std::move(m_previous));
    for (const MessageRequest& request : m_held)
        ShowMessage(request);
}

} // namespace platform
