#pragma once
// The checks and choices of the custom import setup window, without the window.
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

class CCustomImportFile;

// The refusal (English, shown translated) of a definition's field list, null when it is sound: a
// field type other than the skip field twice, or, for fixed columns, two fields whose column
// ranges overlap. The first pair in list order that fails decides.
const char* ValidateCustomImportFields(const CCustomImportFile& definition, bool delimited);

// The date layouts the setup offers, each with an example of today's date and its DateFormat
// code, in the order they are offered.
struct CustomImportDateChoice {
    std::string text;
    int code = 0;
};
std::vector<CustomImportDateChoice> CustomImportDateChoices(const platform::DateTime& today);
