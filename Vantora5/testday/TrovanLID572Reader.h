#pragma once
// The Trovan LID-572 stick reader (and the LID-573 and LID-575): always 9600 baud; a tag is the
// line without its two leading characters and its check character.
#include "testday/SerialRFIDReader.h"

class CTrovanLID572Reader : public CSerialRFIDReader {
public:
    CTrovanLID572Reader();
    int GetReaderType() override { return kTrovanLID572; }
    std::optional<std::string> TagFromLine(const std::string& line) const override;

protected:
    bool Handshake() override;
    const char* HandshakeFailure() const override { return "Cannot perform handshake with LID-572 reader"; }
};
