/*
 * Supplies the serial timings for this stick and leaves opening, reading and posting to
 * CSerialRFIDReader, while IDologyTagFromLine decides which lines count as tags.
 */
#include "testday/IDologyReader.h"

using namespace std::chrono_literals;

CIDologyReader::CIDologyReader()
    : CSerialRFIDReader({.checkBaudRate = true,
                         .raiseDTR = true,
                         .readTimeout = 5ms,
                         .writeTimeout = 1000ms,
                         .bytePause = 0ms,
                         .quietTimeout = 20000ms,
                         .startPause = 100ms}) {}

std::optional<std::string> CIDologyReader::TagFromLine(const std::string& line) const {
    return IDologyTagFromLine(line, m_removeCountryCodes);
}
