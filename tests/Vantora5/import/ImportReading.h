#pragma once
// Reading a whole import file in a test: every record as its text, the reader's messages and the
// error it stopped on, compared record by record.
#include "ImportRecordText.h"
#include "import/ImportFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vttest {

inline std::string ImportFixture(const std::string& name) {
    return std::string(VT_SOURCE_DIR) + "/tests/Vantora5/import/data/" + name;
}

struct ReadResult {
    std::vector<std::string> records;  // RecordText of each record delivered
    std::vector<std::string> messages; // "<severity> <text>"
    std::string error;
};

// Every record of the file, with the messages sent on the way.
inline ReadResult ReadAll(CImportFile& reader, const std::string& path) {
    ReadResult result;
    reader.SetImportPath(path);
    reader.SetMessageCallback([&](int severity, const std::string& text) {
        result.messages.push_back(std::to_string(severity) + " " + text);
        return true;
    });
    EXPECT_TRUE(reader.Open(path)) << reader.GetErrorText();
    while (reader.ReadNextRecord()) {
        result.records.push_back(RecordText(reader.GetRecord()));
        if (result.records.size() > 1000)
            break;
    }
    // Once the reading has ended it stays ended, with the error it ended on.
    const std::string error = reader.GetErrorText();
    for (int call = 0; call < 3 && result.records.size() <= 1000; ++call)
        EXPECT_FALSE(reader.ReadNextRecord()) << "call " << call + 2 << " after the end of " << path;
    EXPECT_EQ(error, reader.GetErrorText()) << path;
    reader.SetMessageCallback({});
    result.error = error;
    return result;
}

inline void ExpectRecords(const ReadResult& actual, const std::vector<std::string>& expected) {
    for (size_t i = 0; i < std::max(actual.records.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.records.size() ? actual.records[i] : "<none>",
                  i < expected.size() ? expected[i] : "<none>")
            << "record " << i + 1;
}

} // namespace vttest
