/*
 * Splits text into records one character at a time; the quoted state decides whether a comma or
 * line break separates fields or belongs to one.
 */
#include "support/CsvReader.h"

namespace vttest {

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            records.back().push_back(field);
            field.clear();
            // Another field must follow a comma, so "a," yields an empty second field even without
            // a line break.
            fieldStarted = true;
        } else if (c == '\n') {
            records.back().push_back(field);
            field.clear();
            fieldStarted = false;
            records.emplace_back();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted)
        records.back().push_back(field);
    // A final line break has opened a record that gets no field. Dropping it makes "a,b\n" one
    // record and empty text none.
    if (records.back().empty())
        records.pop_back();
    return records;
}

} // namespace vttest
