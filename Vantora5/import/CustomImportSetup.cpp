/*
 * Tests a custom import's field list pair by pair, reading it only through GetField, and words the
 * date layouts around one given day.
 */
#include "import/CustomImportSetup.h"

#include "database/Messages.h"
#include "import/CustomImportFile.h"
#include "model/Formatting.h"

const char* ValidateCustomImportFields(const CCustomImportFile& definition, bool delimited) {
    const int count = definition.GetFieldCount();
    for (int i = 0; i < count; ++i) {
        int typeI = 0, beginI = 0, endI = 0;
        definition.GetField(i, typeI, beginI, endI);
        for (int j = i + 1; j < count; ++j) {
            int typeJ = 0, beginJ = 0, endJ = 0;
            definition.GetField(j, typeJ, beginJ, endJ);
            if (typeI == typeJ && typeI != CCustomImportFile::kSkipField)
                return "Your import field list contains duplicate import field names.";
            // Both ends belong to a range, so one shared column is enough: 0 to 5 and 5 to 9
            // overlap, since 0 <= 9 and 5 <= 5, while 0 to 4 and 5 to 9 do not, since 5 <= 4
            // fails.
            if (!delimited && beginI <= endJ && beginJ <= endI)
                return "There are overlapping column ranges in your import field list.";
        }
    }
    return nullptr;
}

std::vector<CustomImportDateChoice> CustomImportDateChoices(const platform::DateTime& today) {
    const int year = today.GetYear(), month = today.GetMonth(), day = today.GetDay();
    // The last two digits of the year: 2005 gives 5, which the %02d layouts pad to 05 and the %d
    // layouts show as 5. A negative year becomes -1.
    const int shortYear = year < 0 ? -1 : year % 100;
    return {
        {FormatTranslated("yymmdd (eg, %02d%02d%02d)", shortYear, month, day), 1},
        {FormatTranslated("mmddyy (eg, %02d%02d%02d)", month, day, shortYear), 2},
        {FormatTranslated("yyyymmdd (eg, %04d%02d%02d)", year, month, day), 3},
        {FormatTranslated("mm/dd/yyyy (eg, %d/%d/%d)", month, day, year), 4},
        {FormatTranslated("mm/dd/yy (eg, %d/%d/%d)", month, day, shortYear), 7},
        {FormatTranslated("dd/mm/yy (eg, %d/%d/%d)", day, month, shortYear), 6},
        {FormatTranslated("mmm d, yyyy (eg, %s)", FormatDisplayDate(today).c_str()), 5},
    };
}
