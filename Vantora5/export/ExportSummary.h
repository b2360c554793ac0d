#pragma once
// The counts at the end of an export's summary, in English only: "   <n> <kind> record(s) written"
// for each kind of record written, in the order given, ended by CR LF.
#include <initializer_list>
#include <string>
#include <utility>

inline std::string RecordCountLines(std::initializer_list<std::pair<int, const char*>> counts) {
    std::string text;
    for (const auto& [count, kind] : counts)
        if (count != 0)
            text += "   " + std::to_string(count) + " " + kind + " record" + (count == 1 ? "" : "s") +
                    " written\r\n";
    return text;
}
