#pragma once
// The two files the herd document writes for parlour and tag systems: the AIC tag file (one line
// per cow in the herd: RFID, barn name, group number) and the Rumitag request file, which only
// that system's converter can write.
#include "platform/core/DispatchException.h"

#include <functional>
#include <memory>
#include <string>

class CHerdDocument;
namespace platform {
class FileReplacer;
}

struct AICTagCounts {
    int exported = 0;
    int withoutTag = 0;
    int withoutGroupNumber = 0;
};

// One line of the tag file, without its line end. A field that holds a comma, a double quote or a
// line break is put in double quotes with its quotes doubled, so a barn name cannot split a line;
// every other field is written as it is, as the parlour system expects.
std::string AICTagLine(const std::string& rfid, const std::string& barnName, const std::string& groupNumber);

// Writes the lines of every cow in the herd (object-list order) into the file, Windows-1252 with
// CR LF line ends, as the parlour program reads it. With freshOnly only cows whose lactation status
// is "Fresh" are written; others are neither written nor counted. Throws platform::FileException
// when a write fails.
AICTagCounts WriteAICTagLines(CHerdDocument& document, platform::FileReplacer& file, bool freshOnly);

// The Rumitag system's converter: it writes the request file from the calls below. A failing call
// throws platform::DispatchException with the converter's message.
class IRumitagConverter {
public:
    virtual ~IRumitagConverter() = default;
    // Starts the request file `fileName` in `folder` (the folder without its last separator).
    virtual void BeginFile(const std::string& folder, const std::string& fileName) = 0;
    virtual void AddAnimal(const std::string& rfid, const std::string& barnName) = 0;
};

// Creates the converter; null when it is not installed. No converter exists for this system, so
// unless one is installed (tests do) the result is always null.
using RumitagConverterFactory = std::function<std::unique_ptr<IRumitagConverter>()>;
std::unique_ptr<IRumitagConverter> CreateRumitagConverter();
void SetRumitagConverterFactory(RumitagConverterFactory factory);

// Hands every animal whose RFID has exactly 23 characters (object-list order, in the herd or not)
// to the converter after starting the file; returns how many were handed over. Lets the
// converter's DispatchException through.
int WriteRumitagRequest(CHerdDocument& document, IRumitagConverter& converter, const std::string& folder,
                        const std::string& fileName);
