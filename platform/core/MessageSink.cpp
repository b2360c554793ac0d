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

} // namespace platform
