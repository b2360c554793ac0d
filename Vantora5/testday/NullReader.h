#pragma once
// The reader of type 0: every operation succeeds and it never posts a tag, so callers never test
// for a missing reader. Windows may still register with it.
#include "testday/RFIDReader.h"

class CNullReader : public CRFIDReader {
public:
    bool Initialize(int, int, bool, bool) override { return true; }
    bool Shutdown() override { return true; }
    bool IsInitialized() override { return true; }
    bool IsRunning() override { return false; }
    bool Start() override { return true; }
    bool StopThread() override { return true; }
    bool Resume() override { return true; }
    bool Stop() override { return true; }
    int GetReaderType() override { return kNoReader; }
};

// The one null reader of the program.
CNullReader* GetNullReader();
