#pragma once
// Records every message box while it lives and answers each with a scripted button (IDOK unless
// told otherwise); restores the previous sink when it ends.
#include "platform/core/MessageSink.h"

#include <deque>
#include <string>
#include <vector>

namespace vttest {

class MessageRecorder {
public:
    MessageRecorder() {
        m_previous = platform::SetMessageSink([this](const platform::MessageRequest& r) {
            messages.push_back(r);
            if (answers.empty())
                return static_cast<int>(platform::IDOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~MessageRecorder() { platform::SetMessageSink(std::move(m_previous)); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            out.push_back(m.text);
        return out;
    }
    std::vector<platform::MessageRequest> messages;
    std::deque<int> answers;

private:
    platform::MessageSink m_previous;
};

} // namespace vttest
