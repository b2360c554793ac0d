#pragma once
// The I.D.ology LightningROD stick: it only talks, in lines of decimal digits, and may lose its
// country code on the user's wish.
#include "testday/SerialRFIDReader.h"

class CIDologyReader : public CSerialRFIDReader {
public:
    CIDologyReader();
    int GetReaderType() override { return kIDologyReader; }
    std::optional<std::string> TagFromLine(const std::string& line) const override;
};
