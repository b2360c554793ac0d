#pragma once
// A reader whose tags come from a thread of its own, as a serial driver's do.
#include "testday/RFIDReader.h"

#include <string>
#include <thread>

namespace vttest {

class TestRFIDReader : public CRFIDReader {
public:
    bool Initialize(int, int, bool, bool) override { return true; }
    bool Shutdown() override { return true; }
    bool IsInitialized() override { return true; }
    bool IsRunning() override { return true; }
    bool Start() override { return true; }
    bool StopThread() override { return true; }
    bool Resume() override { return true; }
    bool Stop() override { return true; }
    int GetReaderType() override { return kTrovanGR251; }
    void Read(const std::string& tag) {
        std::thread([this, tag] { PostTag(tag); }).join();
    }
};

} // namespace vttest
