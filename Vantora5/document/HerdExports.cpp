/*
 * Walks a herd document's animals and hands their tag data to other systems, either as text lines
 * through a file replacer or as calls on a converter object. Both exports step through the object
 * list with a cursor and read each property as of today. The tag-line export filters and counts
 * what it leaves out, then quotes, re-encodes and writes each line. The converter comes from a
 * replaceable factory that is kept in one function-local variable.
 */
#include "document/HerdExports.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/FileException.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Text.h"

namespace {

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the text is written twice, so the name Bess "B" becomes "Bess ""B""" with
        // the outer pair added.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

RumitagConverterFactory& Factory() {
    // Built on first use, so setting a factory during start-up does not depend on the order in
    // which globals are made.
    static RumitagConverterFactory factory;
    return factory;
}

} // namespace

std::string AICTagLine(const std::string& rfid, const std::string& barnName, const std::string& groupNumber) {
    return CsvField(rfid) + "," + CsvField(barnName) + "," + CsvField(groupNumber);
}

AICTagCounts WriteAICTagLines(CHerdDocument& document, platform::FileReplacer& file, bool freshOnly) {
    AICTagCounts counts;
    const platform::DateTime today = GetToday();
    const std::string female = Translate("F");
    const std::string fresh = Translate("Fresh");
    CVantoraObjectList& objects = document.GetObjectList();
    int cursor = -1;
    for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor)) {
        if (animal->GetPropertyValue("Date Left Herd", today) != kNoDate ||
            animal->GetPropertyValue("Gender", today) != female)
            continue;
        const std::string rfid = animal->GetPropertyValue("RFID", today);
        if (rfid.empty()) {
            ++counts.withoutTag;
            continue;
        }
        const std::string group = animal->GetPropertyValue("Group Number", today);
        const std::optional<long long> number = platform::ParseInt(group);
        // Text that is no number, zero and negative numbers all count as having no group number.
        if (group == kNoWhole || !number || *number <= 0) {
            ++counts.withoutGroupNumber;
            continue;
        }
        if (freshOnly && animal->GetPropertyValue("Lactation Status", today) != fresh)
            continue;
        const std::string line =
            platform::ToWindows1252(AICTagLine(rfid, animal->GetPropertyValue("Barn Name", today), group)) +
            "\r\n";
        if (!file.Write(line))
            throw platform::FileException(file.TargetPath(), file.ErrorString());
        ++counts.exported;
    }
    return counts;
}

std::unique_ptr<IRumitagConverter> CreateRumitagConverter() {
    return Factory() ? Factory()() : nullptr;
}

void SetRumitagConverterFactory(RumitagConverterFactory factory) {
    Factory() = std::move(factory);
}

int WriteRumitagRequest(CHerdDocument& document, IRumitagConverter& converter, const std::string& folder,
                        const std::string& fileName) {
    // Comes before any AddAnimal, so the file is started even when no animal qualifies.
    converter.BeginFile(folder, fileName);
    const platform::DateTime today = GetToday();
    CVantoraObjectList& objects = document.GetObjectList();
    int count = 0;
    int cursor = -1;
    for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor)) {
        const std::string rfid = animal->GetPropertyValue("RFID", today);
        // Counts characters, not bytes: a letter of two UTF-8 bytes counts once.
        if (platform::ToCodePoints(rfid).size() != 23)
            continue;
        converter.AddAnimal(rfid, animal->GetPropertyValue("Barn Name", today));
        ++count;
    }
    return count;
}
