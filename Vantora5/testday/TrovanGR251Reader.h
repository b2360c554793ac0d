#pragma once
// The Trovan GR-251 panel reader: lines of ten hexadecimal digits, shown in decimal groups of three
// unless the user keeps them as read.
#include "testday/SerialRFIDReader.h"

class CTrovanGR251Reader : public CSerialRFIDReader {
public:
    CTrovanGR251Reader();
    int GetReaderType() override { return kTrovanGR251; }
    std::optional<std::string> TagFromLine(const std::string& line) const override;

protected:
    bool Handshake() override;
    const char* HandshakeFailure() const override { return "Cannot perform handshake with GR-251 reader"; }
};
