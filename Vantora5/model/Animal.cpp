/*
 * Holds the table of an animal's named properties and answers for their values as text. A name
 * becomes a number first, a read then looks in the animal's cache under that number, and on a miss
 * the property families are asked in turn and the derived properties last. Cached date-dependent
 * values belong to one date at a time, so asking for another date drops them together with most
 * records read from the database. Changes of the barn name, the birthday or the previous
 * lactations reach further than their own value. The end of the code builds the choice lists and
 * the abbreviations of property names.
 */
#include "model/Animal.h"

#include "database/AbbreviationsRS.h"
#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/DerivedAnimalProperty.h"
#include "model/FamilyTable.h"
#include "model/Formatting.h"
#include "model/GroupInfo.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

// The order of the entries is the order every caller that walks the table sees.
const ANIMAL_PROPERTY_INFO CAnimal::s_propertyTable[] = {
    {"Barn Name", kPropText, 0, 1, nullptr, nullptr},
    {"USAIN", kPropText, 0, 1, nullptr, nullptr},
    {"RFID", kPropText, 0, 1, nullptr, nullptr},
    {"Number", kPropText, 0, 1, nullptr, nullptr},
    {"Registered Name", kPropText, 0, 1, nullptr, nullptr},
    {"Tag", kPropText, 0, 1, nullptr, nullptr},
    {"Monitor Tag", kPropText, 0, 1, nullptr, nullptr},
    {"Registration Number", kPropText, 0, 1, nullptr, nullptr},
    {"Other ID", kPropText, 0, 1, nullptr, nullptr},
    {"Dam Other ID", kPropText, 0, 1, nullptr, nullptr},
    {"Sire Other ID", kPropText, 0, 1, nullptr, nullptr},
    {"Dam Registration Number", kPropText, 0, 1, nullptr, nullptr},
    {"Sire Registration Number", kPropText, 0, 1, nullptr, nullptr},
    {"Notes", kPropText, 0, 1, nullptr, nullptr},
    {"Birthday", kPropDate, 0, 1, nullptr, nullptr},
    {"Do Not Breed", kPropChoice, 0, 1, "Yes|No", nullptr},
    {"Gender", kPropChoice, 0, 1, "F|M", nullptr},
    {"Previous Lactations", kPropWhole, 0, 1, nullptr, nullptr},
    {"Breed ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Group ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Simple Group Name", kPropText, 0, 0, nullptr, nullptr},
    {"Sire ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Dam ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Computer Number", kPropWhole, 0, 1, nullptr, nullptr},
    {"Parlor Number", kPropWhole, 0, 1, nullptr, nullptr},
    {"Weaning Date", kPropDate, 0, 1, nullptr, nullptr},
    {"Group", kPropChoice, 0, 1, nullptr, GetGroupChoices},
    {"Group Number", kPropWhole, 0, 1, nullptr, nullptr},
    {"Breed", kPropChoice, 0, 1, nullptr, GetBreedChoices},
    {"Sire Barn Name", kPropText, 0, 1, nullptr, nullptr},
    {"Sire NAAB Code", kPropText, 0, 1, nullptr, nullptr},
    {"Dam Barn Name", kPropText, 0, 1, nullptr, nullptr},
    {"Sire Breed", kPropChoice, 0, 1, nullptr, GetBreedChoices},
    {"Dam Breed", kPropChoice, 0, 1, nullptr, GetBreedChoices},
    {"Date Neutered", kPropDate, 0, 1, nullptr, nullptr},
    {"Date Culled Internal", kPropDate, 0, 0, nullptr, nullptr},
    {"Date Left Herd", kPropDate, 1, 1, nullptr, nullptr},
    {"Age Left Herd", kPropWhole, 1, 1, "Months", nullptr},
    {"Neutered", kPropChoice, 1, 1, "Yes|No", nullptr},
    {"Culled", kPropChoice, 1, 1, "Yes|No", nullptr},
    {"In Herd", kPropChoice, 1, 1, "Yes|No", nullptr},
    {"Reason Culled ID", kPropWhole, 1, 0, nullptr, nullptr},
    {"Reason Entered Herd ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Date Entered Herd", kPropDate, 0, 1, nullptr, nullptr},
    {"Cull Notes", kPropText, 0, 1, nullptr, nullptr},
    {"Left Tatoo/Brand", kPropText, 0, 1, nullptr, nullptr},
    {"Right Tatoo/Brand", kPropText, 0, 1, nullptr, nullptr},
    {"Color", kPropText, 0, 1, nullptr, nullptr},
    {"Distinguishing Marks", kPropText, 0, 1, nullptr, nullptr},
    {"Picture File Name", kPropText, 0, 0, nullptr, nullptr},
    {"Age", kPropWhole, 1, 1, "Months", nullptr},
    {"Age (Yrs/Mos)", kPropText, 1, 1, nullptr, nullptr},
    {"Age (Days)", kPropWhole, 1, 1, nullptr, nullptr},
    {"Premise ID", kPropText, 0, 1, nullptr, nullptr},
    {"Last Test Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last Milk Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Milk Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Last Fat Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Protein to Fat Ratio", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Last Pro Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Fat %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Last Pro %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Last SCC", kPropWhole, 1, 1, nullptr, nullptr},
    {"Previous Milk Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Milk Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Previous Fat Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Pro Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Fat %", kPropDecimal, 1, 1, "%", nullptr},
    {"Previous Pro %", kPropDecimal, 1, 1, "%", nullptr},
    {"Previous Protein to Fat Ratio", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Previous SCC", kPropWhole, 1, 1, nullptr, nullptr},
    {"Previous Test Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Milk Change %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Fat Change %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Protein Change %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"SCC Change %", kPropDecimal, 1, 1, nullptr, nullptr},
    {"DIM", kPropWhole, 1, 1, nullptr, nullptr},
    {"DIM at Last Conception", kPropWhole, 1, 1, nullptr, nullptr},
    {"DIM at Last Dry Off", kPropWhole, 1, 1, nullptr, nullptr},
    {"Repro Status", kPropChoice, 1, 1, "None|Bred|ET Recip|Confirmed PG|Open", nullptr},
    {"Lactation Status", kPropChoice, 1, 1, "None|Fresh|Dry", nullptr},
    {"Lactation Status (projected)", kPropChoice, 1, 1, "Fresh|Dry", nullptr},
    {"Due Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Fresh Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Calving Date Internal", kPropDate, 1, 0, nullptr, nullptr},
    {"Breeding Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last 3 Breeding Dates", kPropText, 1, 1, nullptr, nullptr},
    {"Embryo Transfer Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Conception Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Dry Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Days Dry", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days Dry Last Lactation", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days to Next Calving", kPropWhole, 1, 1, nullptr, nullptr},
    {"Lactation", kPropWhole, 1, 1, nullptr, nullptr},
    {"Calving Rate", kPropDecimal, 1, 1, "%", nullptr},
    {"Last Test Lactation", kPropWhole, 1, 1, nullptr, nullptr},
    {"Status", kPropWhole, 1, 0, nullptr, nullptr},
    {"Age at First Calving", kPropWhole, 0, 1, nullptr, nullptr},
    {"Age at First Breeding", kPropWhole, 0, 1, nullptr, nullptr},
    {"Avg Breedings/Conception", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Dam Tag", kPropText, 0, 1, nullptr, nullptr},
    {"Sire Tag", kPropText, 0, 1, nullptr, nullptr},
    {"Number of Abortions", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days Between Last 2 Calvings", kPropWhole, 1, 1, nullptr, nullptr},
    {"Avg Days Between Calvings", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days Between Last 2 Heats", kPropWhole, 1, 1, nullptr, nullptr},
    {"Avg Days Between Heats", kPropWhole, 1, 1, nullptr, nullptr},
    {"Heat Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Avg Daily Gain", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"ADG Since Weaning", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Customer", kPropText, 0, 1, nullptr, nullptr},
    {"Customer ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Billing Profile", kPropText, 0, 1, nullptr, nullptr},
    {"Billing Profile ID", kPropWhole, 0, 0, nullptr, nullptr},
    {"Last Weight", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Weight Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last Weight Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Previous Weight", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Weight Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Previous Weight Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Last Height", kPropDecimal, 1, 1, "Inches", nullptr},
    {"Last Height Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last Height Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Previous Height", kPropDecimal, 1, 1, "Inches", nullptr},
    {"Previous Height Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Previous Height Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Last BCS", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Last BCS Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last BCS Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Previous BCS", kPropDecimal, 1, 1, nullptr, nullptr},
    {"Previous BCS Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Previous BCS Age", kPropWhole, 1, 1, "Days", nullptr},
    {"Last Test DIM", kPropWhole, 1, 1, nullptr, nullptr},
    {"Previous Test DIM", kPropWhole, 1, 1, nullptr, nullptr},
    {"Times Bred", kPropWhole, 1, 1, nullptr, nullptr},
    {"Eligible for Breeding", kPropChoice, 1, 1, "Yes|No", nullptr},
    {"Num Estrus Cycles Past VWP", kPropWhole, 1, 1, nullptr, nullptr},
    {"Last Bred To", kPropText, 1, 0, nullptr, nullptr},
    {"Days Since Last Breeding", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days Since Last ET", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days Since Last Negative PG", kPropWhole, 1, 1, nullptr, nullptr},
    {"Days from Neg PG to Breeding", kPropWhole, 1, 1, nullptr, nullptr},
    {"DIM at First Breeding Post Neg PG", kPropWhole, 1, 1, nullptr, nullptr},
    {"Last Bred To ID", kPropWhole, 1, 0, nullptr, nullptr},
    {"Days Pregnant", kPropWhole, 1, 1, nullptr, nullptr},
    {"305 Milk (Projected)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"305 Value (Projected)", kPropDecimal, 1, 1, "$", nullptr},
    {"Peak Milk This Lactation", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"305 Milk (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"305 Fat (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"305 Protein (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"305 Value (Actual)", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 305 Milk (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 305 Fat (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 305 Protein (Actual)", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 305 Value (Actual)", kPropDecimal, 1, 1, "$", nullptr},
    {"Milk Wt @ 150 DIM", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Peak Milk Last Lactation", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation Duracion", kPropWhole, 1, 1, "Days", nullptr},
    {"Best Completed Lactation", kPropWhole, 1, 1, nullptr, nullptr},
    {"Last BST Treatment Date", kPropDate, 1, 1, nullptr, nullptr},
    {"BST Status", kPropChoice, 1, 1, "Treated|Not Treated|No BST", nullptr},
    {"Final BST Treatment Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Next BST Treatment Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Last Mngt Level Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Mngt Level Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"DIM at First Breeding", kPropWhole, 1, 1, nullptr, nullptr},
    {"DIM at First Heat", kPropWhole, 1, 1, nullptr, nullptr},
    {"Reason Left Herd", kPropChoice, 1, 1, nullptr, GetReasonLeftChoices},
    {"Purpose", kPropChoice, 0, 1, "Milk Production|Meat|Heifer for Customer|Reproduction|Other", nullptr},
    {"Purpose Code", kPropWhole, 0, 0, nullptr, nullptr},
    {"Reason Entered Herd", kPropChoice, 0, 1, nullptr, GetReasonEnteredChoices},
    {"Last Breeding Sire NAAB", kPropText, 1, 1, nullptr, nullptr},
    {"Last Breeding Sire ID", kPropText, 1, 1, nullptr, nullptr},
    {"Year-to-Date Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Year-to-Date EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Year-to-Date FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Year-to-Date Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Year-to-Date Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Year-to-Date Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Month-to-Date Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Month-to-Date EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Month-to-Date FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Month-to-Date Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Month-to-Date Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Month-to-Date Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 7 Days Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 7 Days Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 7 Days EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 7 Days FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 7 Days Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 7 Days Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 30 Days Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 30 Days Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 30 Days EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 30 Days FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 30 Days Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 30 Days Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 365 Days Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 365 Days Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 365 Days EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 365 Days FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 365 Days Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last 365 Days Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Lactation-to-Date Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lactation-to-Date Avg Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Last Lactation Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Lactation Avg Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Lactation Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Lactation EC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Lactation FC Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Lactation Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Previous Lactation Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Lactation Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Year-to-Date Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Month-to-Date Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 7 Days Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 30 Days Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 365 Days Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Lactation-to-Date Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Lifetime Cost", kPropDecimal, 1, 1, "$", nullptr},
    {"Year-to-Date Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Month-to-Date Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 7 Days Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 30 Days Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Last 365 Days Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Lactation-to-Date Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Lifetime Profit/Loss", kPropDecimal, 1, 1, "$", nullptr},
    {"Maternal Granddam Other ID", kPropText, 0, 1, nullptr, nullptr},
    {"Maternal Grandsire Other ID", kPropText, 0, 1, nullptr, nullptr},
    {"Maternal Granddam Barn Name", kPropText, 0, 1, nullptr, nullptr},
    {"Maternal Grandsire Barn Name", kPropText, 0, 1, nullptr, nullptr},
    {"Lifetime Milk", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lifetime Fat", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lifetime Protein", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Lifetime Value", kPropDecimal, 1, 1, "$", nullptr},
    {"Stud Number", kPropText, 0, 1, nullptr, nullptr},
    {"NAAB Code", kPropText, 0, 1, nullptr, nullptr},
    {"Last Session Milk Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Last Session Number", kPropWhole, 1, 1, nullptr, nullptr},
    {"Last Session Milking Time", kPropWhole, 1, 1, "Seconds", nullptr},
    {"Last Session Peak Temperature", kPropDecimal, 1, 1, "Deg (F)", nullptr},
    {"Last Session Temp Flag", kPropChoice, 1, 1, "OK|Alarm", nullptr},
    {"Last Session Peak Flow", kPropDecimal, 1, 1, "Lbs/min", nullptr},
    {"Last Session SCC Indicator", kPropChoice, 1, 1, "Normal|Caution|Warning|Env warning", nullptr},
    {"Last Session Conductivity", kPropWhole, 1, 1, nullptr, nullptr},
    {"Last Session Date", kPropDate, 1, 1, nullptr, nullptr},
    {"Previous Session Milk Wt", kPropDecimal, 1, 1, "Lbs", nullptr},
    {"Previous Session Number", kPropWhole, 1, 1, nullptr, nullptr},
    {"Previous Session Milking Time", kPropWhole, 1, 1, "Seconds", nullptr},
    {"Previous Session Peak Temperature", kPropDecimal, 1, 1, "Deg (F)", nullptr},
    {"Previous Session Temp Flag", kPropChoice, 1, 1, "OK|Alarm", nullptr},
    {"Previous Session Peak Flow", kPropDecimal, 1, 1, "Lbs/min", nullptr},
    {"Previous Session SCC Indicator", kPropChoice, 1, 1, "Normal|Caution|Warning|Env warning", nullptr},
    {"Previous Session Conductivity", kPropWhole, 1, 1, nullptr, nullptr},
    {"Previous Session Date", kPropDate, 1, 1, nullptr, nullptr},    {nullptr, kPropNone, 0, 0, nullptr, nullptr},
};

namespace {

// The entries before the closing null one.
constexpr int CountEntries() {
    // The closing entry has a null name and is not counted. The result is also the border between
    // two kinds of number: below it a number is a place in the table, from it on it belongs to a
    // name met while the program runs.
    return static_cast<int>(std::size(CAnimal::s_propertyTable)) - 1;
}

// The names values are cached under, numbered: the table's names by their place in the table, any
// other name (a derived property's) from the end of the table on. Reading a value finds the name's
// number without folding or copying an ASCII name; the caches hold numbers, not names. Values are
// read on the program's one thread, as everything of the herd objects is.
class PropertyNames {
public:
    // Built at the first call, so static objects of other sources can ask for a number without
    // depending on the order in which they are set up.
    static PropertyNames& Get() {
        static PropertyNames names;
        return names;
    }
    // -1 for a name never numbered.
    int Find(std::string_view name) { return Numbered(name, false); }
    // Gives a name the map does not hold the next free number. Names are not taken out again, so a
    // number handed out keeps its meaning until the program ends and may be kept in a static.
    int Number(std::string_view name) { return Numbered(name, true); }

private:
    // Numbers the table's names by their index. FindPropertyIndex and each test against
    // CountEntries() rest on this, so no other name may be numbered before this loop is done.
    PropertyNames() {
        for (int i = 0; i < CountEntries(); ++i)
            m_numbers.emplace(platform::FoldCase(CAnimal::s_propertyTable[i].name), i);
        // The first name that is not in the table gets exactly CountEntries(), the one after it
        // the next number, and so on without gaps.
        m_next = CountEntries();
    }
    // Folds A to Z only and does not look at the locale. Bytes of other letters pass unchanged,
    // which is why Lookup has a second step for names that are not plain ASCII.
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    // Hash and equality of ASCII letters without regard to case; the stored names are folded.
    // The hash reads the length and the first and last eight bytes, with the case bit of every byte
    // set, so that names differing in the case of letters only hash alike.
    struct Hash {
        using is_transparent = void;
        // For names of more than sixteen bytes the middle is not read, so two names of equal
        // length that differ only there hash alike. That costs a comparison and nothing else,
        // since Equal decides.
        size_t operator()(std::string_view s) const {
            uint64_t h = s.size() * 0x9E3779B97F4A7C15ull;
            // From eight to fifteen bytes the two words overlap. "Birthday" has exactly eight, so
            // both words are the same; the different multipliers keep them from cancelling each
            // other out in the XOR.
            if (s.size() >= 8) {
                uint64_t first = 0, last = 0;
                std::memcpy(&first, s.data(), 8);
                std::memcpy(&last, s.data() + s.size() - 8, 8);
                h ^= (first | 0x2020202020202020ull) * 0xFF51AFD7ED558CCDull;
                h ^= (last | 0x2020202020202020ull) * 0xC4CEB9FE1A85EC53ull;
            } else {
                // Too short for an eight-byte read, so the bytes are mixed in one by one. Setting
                // the case bit also makes a few signs that are not letters look alike, which again
                // only costs a comparison.
                for (char c : s)
                    h = (h ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211ull;
            }
            // Brings the high bits, where the multiplications leave the best mixture, down into
            // the low ones.
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    // Must agree with Hash: names that are equal here have to hash alike, or the map would miss
    // them. Both types carry is_transparent, which lets the map be searched with a string_view
    // without building a string first.
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            if (a.size() != b.size())
                return false;
            // The lengths are known to be equal here, so one index serves both texts.
            for (size_t i = 0; i < a.size(); ++i)
                if (Lower(a[i]) != Lower(b[i]))
                    return false;
            return true;
        }
    };
    int Numbered(std::string_view name, bool add) {
        // Callers mostly pass the same texts again (a literal, a list's column names): the number last
        // found for a text at that address is used once the text is seen to be the same name still.
        // Two addresses share a set; a new one replaces the one used less lately, so that names that
        // meet in a set take turns without pushing each other out.
        const uint64_t address = reinterpret_cast<uintptr_t>(name.data());
        // The top bits of the product choose the set. With kRecentBits at 12 the shift is 53,
        // which leaves 11 bits, a set from 0 to 2047; its two entries stand at 2 * set and 2 * set
        // + 1, at most 4095.
        const size_t set = (address * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits + 1);
        for (size_t way = 0; way < 2; ++way) {
            const Recent& recent = m_recent[2 * set + way];
            // The address alone proves nothing, because a buffer can be filled with another name
            // or freed and used again. The text is therefore compared with the copy kept in the
            // entry. The comparison is exact, so the same name in other letter case takes the
            // longer way.
            if (recent.data == name.data() && SameBytes(recent.text, name)) {
                // Marks this entry as the one used last, so that the next new name of the set
                // replaces the other one.
                m_lastWay[set] = static_cast<uint8_t>(way);
                return recent.number;
            }
        }
        return NumberedAfresh(name, add, set);
    }
    // The look-up of a name not among the recent ones.
    [[gnu::noinline]] int NumberedAfresh(std::string_view name, bool add, size_t set) {
        // The slower way: the map is asked, the name is added if wanted, and the answer is put
        // among the recent ones for the next call with the same text.
        auto it = Lookup(name);
        if (it == m_numbers.end()) {
            // Leaves before anything is stored among the recent ones. If a miss were remembered
            // there, a later Number() for the same text would get -1 back instead of adding the
            // name.
            if (!add)
                return -1;
            // The key is stored folded, as Lookup expects. Lookup has just shown that no key
            // matches, so the insertion takes place and the number drawn from m_next is not lost.
            it = m_numbers.emplace(platform::FoldCase(name), m_next++).first;
        }
        // The way not used last is the one replaced. The array starts with zeros, so the first
        // name of a set goes to way 1, the second to way 0, and a third replaces the first unless
        // that was read again in between.
        const size_t way = m_lastWay[set] ^ 1u;
        m_lastWay[set] = static_cast<uint8_t>(way);
        Recent& recent = m_recent[2 * set + way];
        recent.data = name.data();
        // A copy of its own is needed, as the caller's text may change or vanish after the call
        // while the entry stays.
        recent.text.assign(name);
        recent.number = it->second;
        return it->second;
    }

    using Numbers = std::unordered_map<std::string, int, Hash, Equal>;
    // Searches by the name as passed first, which settles plain ASCII names in any letter case
    // without a copy. Only a name with other letters that was not found is folded and searched
    // again.
    Numbers::const_iterator Lookup(std::string_view name) const {
        // A name that differs from a folded one in the case of ASCII letters only folds to it.
        if (auto it = m_numbers.find(name); it != m_numbers.end())
            return it;
        // For a plain ASCII name folding could not help: Equal has already compared it without
        // regard to case, so a miss is final.
        if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return m_numbers.end();
        // The folded text is a temporary that lives to the end of this statement. That is long
        // enough, because the iterator returned points into the map and not into the text.
        return m_numbers.find(std::string_view(platform::FoldCase(name)));
    }
    Numbers m_numbers; // its keys stay where they are while the map grows
    int m_next = 0;
    struct Recent {
        // Compared only, and not read through, so it may point to memory that is long gone.
        const char* data = nullptr;
        std::string text; // as it was passed
        int number = -1;
    };
    // Names are short: eight bytes at a time, without a call.
    static bool SameBytes(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        size_t i = 0;
        // A text of 14 bytes takes one step of eight here and six single bytes below. The bytes
        // are copied into integers because the texts need not be aligned for an eight-byte read.
        for (; i + 8 <= a.size(); i += 8) {
            uint64_t x = 0, y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y)
                return false;
        }
        for (; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // The size of the memory of recent names, as a power of two: 12 gives 4096 entries in 2048
    // sets. Both arrays and the shift in Numbered are derived from it, so it is the only place to
    // change.
    static constexpr int kRecentBits = 12;
    std::array<Recent, size_t{1} << kRecentBits> m_recent{};
    std::array<uint8_t, size_t{1} << (kRecentBits - 1)> m_lastWay{}; // by set: the way used last
};


// Turns the table's units into those the herd's settings ask for. The whole text has to match, so
// "Lbs" becomes "kg" while "Lbs/min" and "$" come back as they are. Null units give an empty text,
// and without a document the table's units stand.
std::string ReplaceUnitsForHerd(const char* units, CHerdDocument* document) {
    std::string text = units ? units : "";
    if (document && document->GetHerdSettings().UseMetricMeasurements) {
        if (platform::EqualsNoCase(text, "Lbs"))
            return "kg";
        if (platform::EqualsNoCase(text, "Inches"))
            return "cm";
    }
    return text;
}

} // namespace

// Adds the name if it is new, so it suits code that is about to store a value under the number. To
// ask only whether a name is known, FindPropertyNameNumber leaves the numbering as it is.
int PropertyNameNumber(std::string_view name) {
    return PropertyNames::Get().Number(name);
}

// Gives -1 for a name that has no number yet. A number from CountEntries() on is no index into the
// table.
int FindPropertyNameNumber(std::string_view name) {
    return PropertyNames::Get().Find(name);
}

// The cache is given the size of the table, the border between the table's numbers and those of
// other names. InvalidateDateDependentValues later asks it whether it holds any from beyond that
// border.
CAnimal::CAnimal(int animalID, CHerdDocument* document)
    : CVantoraObject(animalID, document), m_cache(CountEntries()) {}

int CAnimal::GetPropertyCount() const { return CountEntries(); }

// The index is not checked, here or in the other methods that take one: it has to lie between 0
// and GetPropertyCount() - 1. The closing entry just after has a null name, from which no string
// can be made.
std::string CAnimal::GetPropertyName(int index) const { return s_propertyTable[index].name; }

int CAnimal::GetPropertyType(int index) const { return s_propertyTable[index].type; }

bool CAnimal::IsPropertySelectable(int index) const { return s_propertyTable[index].selectable != 0; }

// For a choice property the same field of the table holds the choices, so "Gender" gives "F|M"
// here and not a unit.
std::string CAnimal::GetPropertyUnits(int index) const {
    const ANIMAL_PROPERTY_INFO& entry = s_propertyTable[index];
    std::string units = ReplaceUnitsForHerd(entry.unitsOrChoices, m_document);
    // "$" in the table stands for money in general; the herd's document supplies the sign to show.
    // Without a document it stays "$".
    if (units == "$" && m_document)
        return m_document->GetCurrencySymbol();
    return units;
}

int CAnimal::FindPropertyIndex(std::string_view name) {
    // The table's names are numbered by their place in the table.
    const int number = PropertyNames::Get().Find(name);
    // One test covers both failures: an unknown name is -1 and passes through, and a number from
    // beyond the table, such as that of a derived property, is turned into -1.
    return number < CountEntries() ? number : -1;
}

// The pointer leads into the static table, so it stays good for the whole run. It is null for any
// name outside the table, including derived properties, and the methods by name below turn that
// into kPropNone, an empty text or false.
const ANIMAL_PROPERTY_INFO* CAnimal::FindEntry(std::string_view name) const {
    const int index = FindPropertyIndex(name);
    return index < 0 ? nullptr : &s_propertyTable[index];
}

int CAnimal::GetPropertyTypeByName(std::string_view name) const {
    const ANIMAL_PROPERTY_INFO* entry = FindEntry(name);
    return entry ? entry->type : kPropNone;
}

std::string CAnimal::GetPropertyUnitsByName(std::string_view name) const {
    const ANIMAL_PROPERTY_INFO* entry = FindEntry(name);
    return entry ? ReplaceUnitsForHerd(entry->unitsOrChoices, m_document) : std::string();
}

bool CAnimal::IsPropertyDateDependentByName(std::string_view name) const {
    const ANIMAL_PROPERTY_INFO* entry = FindEntry(name);
    // False means either that the value does not depend on the date or that the name is not in the
    // table. A derived property gives false too, although InvalidateDateDependentValues drops the
    // derived values along with the dependent ones.
    return entry && entry->dateDependent;
}

bool CAnimal::IsPropertyDateDependent(int index) const { return s_propertyTable[index].dateDependent != 0; }

// Gives the choices as the user reads them, joined by "|". A fixed list from the table is
// translated piece by piece; for the others a callback reads the herd's own names, which are not
// translated here.
std::string CAnimal::GetPropertyChoices(int index) const {
    const ANIMAL_PROPERTY_INFO& entry = s_propertyTable[index];
    if (entry.type == kPropChoice && entry.unitsOrChoices) {
        std::vector<std::string> pieces;
        SplitString(entry.unitsOrChoices, pieces);
        std::string result;
        for (const std::string& piece : pieces) {
            // The separator goes in front of the second and later pieces, so the list neither
            // begins nor ends with one.
            if (!result.empty())
                result += '|';
            result += Translate(piece);
        }
        return result;
    }
    // Reached when the table has no fixed list. The callbacks use the document without testing it,
    // so for "Group", "Breed" and the like the animal must have one. Entries with neither a list
    // nor a callback give an empty text.
    if (entry.choicesCallback)
        return entry.choicesCallback(m_document);
    return {};
}

// The untranslated counterpart of GetPropertyChoices, with the pieces in the table's order:
// "Yes|No" stays so in every language. Choices that come from a callback have no such keys and
// give an empty text.
std::string CAnimal::GetPropertyChoiceKeys(int index) const {
    const ANIMAL_PROPERTY_INFO& entry = s_propertyTable[index];
    return entry.type == kPropChoice && entry.unitsOrChoices ? entry.unitsOrChoices : std::string();
}

// --- Values ---

std::string CAnimal::GetPropertyValue(std::string_view name, const platform::DateTime& asOf) {
    // Reads a value in three steps: move the animal to the date asked for if the property depends
    // on it, look in the cache, and otherwise compute and keep the value. A derived name gets its
    // number at its first read.
    const int number = PropertyNames::Get().Number(name);
    // The date of the values held already, most often: nothing to drop.
    const bool sameDate = asOf.IsValid() && m_asOfDate.IsValid() && m_asOfDate == asOf;
    // Only a date-dependent property of the table moves the animal to another date. Reading "Barn
    // Name" for another day leaves the cache alone, while reading "DIM" for that day drops the
    // dependent values of the day before it. This has to happen before the cache is asked, or a
    // value of the old date would be returned.
    if (!sameDate && number < CountEntries() && s_propertyTable[number].dateDependent)
        SetAsOfDate(asOf);
    if (const std::optional<std::string_view> cached = m_cache.Find(number))
        return std::string(*cached);
    std::string value;
    // When the evaluation reports failure, the text is returned but not cached here, so the next
    // read tries again.
    if (EvaluateProperty(name, value, asOf)) {
        // Most families have stored the value already.
        const std::optional<std::string_view> stored = m_cache.Find(number);
        // The value goes straight into the cache and not through StoreNumbered, so this step does
        // not report a change of the barn name.
        if (!stored || *stored != value)
            m_cache.Set(number, value);
    }
    return value;
}

namespace {
// The object list indexes animals by their barn names; a change of one makes the index stale.
bool IsBarnName(int number) {
    // Looked up once for the whole program, which is possible because the table and its numbering
    // do not change.
    static const int barnName = CAnimal::FindPropertyIndex("Barn Name");
    return number == barnName;
}
} // namespace

void CAnimal::BarnNameChanged() {
    if (m_document)
        m_document->GetObjectList().InvalidateIndexes();
}

// For a value that is already known, so that the next read finds it without an evaluation. Any
// name may be stored, also one from outside the table.
void CAnimal::CachePropertyValue(std::string_view name, const std::string& value) {
    StoreNumbered(PropertyNames::Get().Number(name), value);
}

// The one way in for values that may be the barn name; code that sets the cache directly passes by
// the notice to the object list.
void CAnimal::StoreNumbered(int number, const std::string& value) {
    if (IsBarnName(number)) {
        // The comparison has to come before Set, which replaces the old value. Storing "12" over
        // "12" leaves the indexes standing; storing "14" over it, or any name where none was
        // cached, makes them stale.
        const std::optional<std::string_view> cached = m_cache.Find(number);
        if (!cached || *cached != value)
            BarnNameChanged();
    }
    m_cache.Set(number, value);
}

// Forgets everything cached or read for this animal, whatever its date. The date itself stays, so
// the next read computes for the same day as before.
void CAnimal::ClearPropertyCache() {
    m_cache.Clear();
    // Every value is computed again from the file, so nothing read from it earlier may serve.
    m_eventsLoaded = false;
    // The events are dropped here and not in DropReadRecords, so a mere change of date keeps them
    // loaded.
    m_events.clear();
    DropReadRecords();
    BarnNameChanged();
}

// Marks the measurements, test days, summaries and parlor sessions as not loaded. It goes with
// every drop of date-dependent values, because a record chosen or worked out for one date may be
// the wrong one for the next.
void CAnimal::DropReadRecords() {
    m_measurementsLoaded = false;
    m_testDaysLoaded = false;
    m_testDaysResolved = false;
    DropProductionPoints();
    m_summariesLoaded = false;
    m_lastSessions.clear();
    m_lastSessionsLoaded = false;
}

void CAnimal::InvalidatePropertyValue(std::string_view name) { InvalidateCachedValue(name); }

// Returns whether a value was really held. The name is only looked for and not added: one without
// a number cannot have a value in any cache.
bool CAnimal::InvalidateCachedValue(std::string_view name) {
    const int number = PropertyNames::Get().Find(name);
    return number != -1 && EraseNumbered(number);
}

namespace {
// Values the lactations, ages and measurements are worked out from: every date-dependent value
// may rest on them.
bool IsBasisOfDateDependentValues(int number) {
    static const int birthday = CAnimal::FindPropertyIndex("Birthday");
    // "Previous Lactations" shifts lactation numbers just as the birthday shifts ages, so both
    // count as a basis although neither depends on the date itself.
    static const int previousLactations = CAnimal::FindPropertyIndex("Previous Lactations");
    return number == birthday || number == previousLactations;
}
} // namespace

// What follows from the property happens whether or not a value was cached: other values may rest
// on a birthday that has itself been dropped before. The result tells only about the property's
// own value.
bool CAnimal::EraseNumbered(int number) {
    if (IsBarnName(number))
        BarnNameChanged();
    const bool erased = m_cache.Erase(number);
    if (IsBasisOfDateDependentValues(number)) {
        // Taking away "Birthday" thus empties every date-dependent value, the derived ones and the
        // records read, and then the two ages below that a change of date would have kept.
        InvalidateDateDependentValues();
        DropEventAges();
    }
    return erased;
}

// The table marks these two as not date-dependent, since the age at a past event is the same on
// any day. The sweep over the dependent values therefore passes them by, and they have to be
// dropped by name.
void CAnimal::DropEventAges() {
    // The only values kept across dates that the events give; they follow the birthday too.
    static const int firstCalving = FindPropertyIndex("Age at First Calving");
    static const int firstBreeding = FindPropertyIndex("Age at First Breeding");
    m_cache.Erase(firstCalving);
    m_cache.Erase(firstBreeding);
}

void CAnimal::InvalidateDateDependentValues() {
    // The table's own date-dependent values (never the barn name); the derived properties' below.
    m_cache.EraseIf([](int number) { return number < CountEntries() && s_propertyTable[number].dateDependent; });
    // Derived values are kept under numbers beyond the table's: without any, there is none to drop.
    if (m_document && m_cache.HoldsNumbersBeyondTable()) {
        // All derived values are dropped without asking what each is made of, since any of them
        // may use a date-dependent value. The names come from the document's list, so without a
        // document this step is left out.
        const CDerivedAnimalPropertyList& derived = m_document->GetDerivedProperties();
        for (int i = 0; i < derived.GetCount(); ++i)
            InvalidateCachedValue(derived.GetAt(i)->Name);
    }
    DropReadRecords();
}

// For a change between pounds and kilograms or inches and centimeters: cached texts are already in
// the herd's units and would show the old ones. "Last Milk Wt" is dropped, "Last Fat %" and "Age"
// are kept.
void CAnimal::InvalidateUnitValues() {
    for (int i = 0; i < CountEntries(); ++i) {
        // Null for properties without units, hence the test before the comparison. Choice
        // properties are left out because this field holds their choices.
        const char* units = s_propertyTable[i].unitsOrChoices;
        if (s_propertyTable[i].type != kPropChoice && units &&
            (platform::EqualsNoCase(units, "Lbs") || platform::EqualsNoCase(units, "Inches")))
            InvalidateCachedValue(s_propertyTable[i].name);
    }
}

// Moves the animal to another date and drops what belonged to the old one. GetPropertyValue
// compares valid dates itself, so what arrives from there is a real change or a date that is null
// or invalid; two null dates in a row end at the test below without a loss.
void CAnimal::SetAsOfDate(const platform::DateTime& date) {
    const platform::DateTime& current = m_asOfDate;
    // Equal dates (half a second apart at most, or both null) drop nothing; two invalid dates are
    // never the same date.
    const bool same = current.GetStatus() == date.GetStatus() &&
                      (date.IsNull() || (date.IsValid() && current == date));
    if (same)
        return;
    InvalidateDateDependentValues();
    m_asOfDate = date;
}

// Fills the cache from values the caller has already read, so that the common properties of an
// animal need no evaluation of their own. The texts must be the same as an evaluation would give,
// as later reads cannot tell the difference.
void CAnimal::SetSummaryValues(const std::string& barnName, int computerNumber, const std::string& tag,
                               const platform::DateTime& birthday, const std::string& gender, int previousLactations,
                               const platform::DateTime& dateEntered, const platform::DateTime& dateCulled,
                               int breedID, const std::string& usain, bool doNotBreed,
                               const std::string& registrationNumber) {
    // A missing date is stored as kNoDate, the text PreStore uses for date properties as well, and
    // not as an empty text.
    auto date = [](const platform::DateTime& d) { return d.IsValid() ? FormatDisplayDate(d) : std::string(kNoDate); };
    CachePropertyValue("Do Not Breed", Translate(doNotBreed ? "Yes" : "No"));
    // Goes through the check in StoreNumbered: filling in the name an animal already has leaves
    // the object list's indexes standing.
    CachePropertyValue("Barn Name", barnName);
    CachePropertyValue("USAIN", usain);
    // One value serves two names here: "RFID" repeats the USAIN, as "Number" below repeats the
    // barn name. A change to either source has to reach both.
    CachePropertyValue("RFID", usain);
    CachePropertyValue("Number", barnName);
    CachePropertyValue("Tag", tag);
    // -1 stands for an animal without a computer number and becomes the text for no whole number,
    // so that "-1" is not shown.
    CachePropertyValue("Computer Number", computerNumber == -1 ? std::string(kNoWhole) : std::to_string(computerNumber));
    CachePropertyValue("Birthday", date(birthday));
    CachePropertyValue("Gender", Translate(gender));
    CachePropertyValue("Previous Lactations", std::to_string(previousLactations));
    CachePropertyValue("Breed ID", std::to_string(breedID));
    CachePropertyValue("Date Culled Internal", date(dateCulled));
    CachePropertyValue("Date Entered Herd", date(dateEntered));
    CachePropertyValue("Registration Number", registrationNumber);
}

// Finds the family that can answer for a name and lets it compute the value. An empty FamilyResult
// means the name is not that family's; a set one ends the search, and the bool in it tells whether
// there is a value.
bool CAnimal::EvaluateProperty(std::string_view name, std::string& value, const platform::DateTime& asOf) {
    value.clear();
    using Family = FamilyResult (CAnimal::*)(std::string_view, std::string&, const platform::DateTime&);
    // The position in this array is what the owner list below stores. The order also decides who
    // answers if two families know a name: the first one does.
    static const Family families[] = {
        &CAnimal::EvaluateIdentityFamilies, &CAnimal::EvaluatePedigreeFamilies, &CAnimal::EvaluateBreedingFamilies,
        &CAnimal::EvaluateReproFamilies,    &CAnimal::EvaluateTestDayFamilies,  &CAnimal::EvaluateProductionFamilies,
        &CAnimal::EvaluateCostFamilies,     &CAnimal::EvaluateGrowthFamilies,   &CAnimal::EvaluateParlorFamilies,
    };
    // Which family owns a name depends on the name alone: once one has answered for it, it is asked
    // first the next time (for any animal), and the others' look-ups are saved.
    static std::vector<signed char> owner; // by the name's number; -1 for none known
    const size_t number = static_cast<size_t>(PropertyNames::Get().Number(name));
    // If the remembered family gives no answer this time, the full round below still follows, so a
    // wrong memory costs time and not a value.
    if (number < owner.size() && owner[number] >= 0)
        if (FamilyResult result = (this->*families[static_cast<size_t>(owner[number])])(name, value, asOf))
            return *result;
    for (size_t i = 0; i < std::size(families); ++i)
        if (FamilyResult result = (this->*families[i])(name, value, asOf)) {
            // The list grows with the names met. The new places are filled with -1, because 0
            // would name the first family as the owner.
            if (number >= owner.size())
                owner.resize(number + 1, -1);
            if (owner[number] < 0)
                owner[number] = static_cast<signed char>(i);
            return *result;
        }
    // Not in the table and answered by no family before this point, yet still a known name: it
    // gets the text for no decimal number instead of being taken for a derived property.
    if (platform::EqualsNoCase(name, "Milk Urea Nitrogen")) {
        value = kNoDecimal;
        CachePropertyValue("Milk Urea Nitrogen", value);
        return true;
    }
    // The derived properties come last, so one named like a property that a family answers for is
    // not reached.
    return EvaluateDerivedProperty(name, value, asOf);
}

// Stores "no value" for all the names given, in the form of each one's type. Real results stored
// afterwards replace it, and a member for which nothing is found still has an entry, so a later
// read need not compute the group again. "DIM" gets the text for whole numbers, "Last Milk Wt"
// that for decimals, "Due Date" that for dates.
void CAnimal::PreStore(std::initializer_list<const char*> names) {
    static const std::string noWhole = kNoWhole, noDecimal = kNoDecimal, noDate = kNoDate, none;
    for (const char* name : names) {
        const int number = PropertyNames::Get().Number(name);
        // A name from outside the table has no type to look up and is treated as text, which makes
        // its "no value" an empty string.
        const int type = number < CountEntries() ? s_propertyTable[number].type : kPropText;
        StoreNumbered(number, type == kPropWhole || type == kPropChoice ? noWhole
                              : type == kPropDecimal                    ? noDecimal
                              : type == kPropDate                       ? noDate
                                                                        : none);
    }
}

// The name is copied because a string_view need not end with a zero byte, which %s relies on.
void CAnimal::ReportFamilyFailure(std::string_view name, const CVTDBException& e) {
    ReportDBException(FormatText("Unable to compute property %s for animal %d", std::string(name).c_str(), m_id), e);
}

// The last step of a family that computes several values at once: they were stored under their
// names, and the one asked for is fetched from the cache. False means the family stored nothing
// under this name.
bool CAnimal::ReadBack(std::string_view name, std::string& value, const platform::DateTime& asOf) {
    // The family stored its members: the read-back finds the requested one in the cache.
    const int number = PropertyNames::Get().Find(name);
    if (const std::optional<std::string_view> cached = number == -1 ? std::nullopt : m_cache.Find(number)) {
        value.assign(*cached);
        return true;
    }
    (void)asOf;
    // Clears what the caller's string may still hold, so that a failure does not pass for an old
    // value.
    value.clear();
    return false;
}

// --- Units and ages ---

double CAnimal::ToHerdWeight(double pounds) const {
    // Weights are taken in pounds and converted only on their way out, when the herd uses metric
    // measurements. Without a document they stay in pounds, which matches the units
    // ReplaceUnitsForHerd gives in that case.
    return m_document && m_document->GetHerdSettings().UseMetricMeasurements ? PoundsToKilograms(pounds) : pounds;
}

double CAnimal::ToHerdLength(double inches) const {
    return m_document && m_document->GetHerdSettings().UseMetricMeasurements ? InchesToCentimeters(inches) : inches;
}

// Converts first and formats after, so the value is rounded once, in the unit shown: 100 pounds
// become about 45.4 kilograms.
std::string CAnimal::FormatWeight(double pounds) const { return FormatDecimal(ToHerdWeight(pounds), 1); }

std::string CAnimal::FormatHeight(double inches) const { return FormatDecimal(ToHerdLength(inches), 1); }

int WholeDays(const platform::DateTime& from, const platform::DateTime& to) {
    return platform::DateTime::WholeDaysBetween(from, to);
}

// "Birthday" does not depend on the date, so this read does not move the animal to the given day
// and drops nothing from the cache.
int CAnimal::GetAgeInDaysAt(const platform::DateTime& date) {
    platform::DateTime birthday;
    // Without a readable birthday the age is 0, which a caller cannot tell from the age on the day
    // of birth.
    if (!ParseDisplayDate(GetPropertyValue("Birthday", date), birthday))
        return 0;
    return WholeDays(birthday, date);
}

// Gives whole calendar months by way of MonthsBetween, not days divided by a fixed length. An
// unknown birthday gives 0 here as well.
int CAnimal::GetAgeInMonthsAt(const platform::DateTime& date) {
    platform::DateTime birthday;
    if (!ParseDisplayDate(GetPropertyValue("Birthday", GetToday()), birthday))
        return 0;
    return MonthsBetween(birthday, date);
}

bool LogGroupMove(CVantoraObject*, int, int, const std::string&, const platform::DateTime&) { return true; }

// --- Choice functions ---

std::string GetBreedChoices(CHerdDocument* document) {
    // Lists only the breeds of the herd's species. If the database fails, the error is reported
    // and the breeds read up to then are returned, so the list can be short or empty.
    std::string result;
    try {
        CBreedRS rs(document->GetDatabase());
        rs.m_strFilter = "SpeciesID = " + std::to_string(document->GetSpeciesID());
        rs.m_strSort = "BreedName COLLATE NOCASE"; // as a user reads a list, without letter case
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            if (!result.empty())
                result += '|';
            result += rs.m_BreedName;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error computing breed list", e);
    }
    return result;
}

std::string GetGroupChoices(CHerdDocument* document) {
    // Each group is shown by its path from the top. The animals' root group is added to its child
    // groups, so an animal can also be placed directly in it.
    const int root = document->GetAnimalsGroupID();
    std::vector<int> ids;
    document->GetChildGroupIDs(root, ids);
    ids.push_back(root);
    std::vector<std::string> paths;
    for (int id : ids) {
        std::string path;
        std::unordered_set<int> seen; // a damaged file may link groups in a circle
        // Climbs from the group to the top by its parents. The walk ends at a group that cannot be
        // found or was seen before, and the path built up to there is used.
        for (CGroupInfo* g = document->FindGroupInfo(id); g && seen.insert(g->GroupID).second;
             g = document->FindGroupInfo(g->ParentGroupID)) {
            // The top group's name is left out, as it would stand in front of every path: a pen
            // "Pen 2" in "Barn 1" below the top gives "Barn 1/Pen 2". Only when the walk began at
            // the top itself is its name the path, since it would be empty otherwise.
            if (g->ParentGroupID == -1) {
                if (path.empty())
                    path = g->GroupName;
                break;
            }
            // The walk goes upwards, so each parent is put in front of what has been gathered.
            path = path.empty() ? g->GroupName : g->GroupName + "/" + path;
        }
        paths.push_back(path);
    }
    // Sorted by the whole path, without regard to case. Paths that differ only in case keep the
    // order in which their groups were listed.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string& a, const std::string& b) { return platform::CompareNoCase(a, b) < 0; });
    return JoinStrings(paths);
}

// The list begins with the translated "(none)", so it is not empty even if the database fails, and
// each reason can be added with a "|" in front without a test.
std::string GetReasonCodeChoices(CHerdDocument* document, int category) {
    std::string result = Translate("(none)");
    try {
        CCodeRS rs(document->GetDatabase());
        // Codes named "(reserved)" are held back from the user. The category is a number and goes
        // into the filter as it is, while the text is quoted for SQL.
        rs.m_strFilter = "CategoryID = " + std::to_string(category) + " AND Name <> " + QuoteForSQL("(reserved)", true);
        rs.m_strSort = "Name COLLATE NOCASE";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            result += "|" + rs.m_Name;
    } catch (CVTDBException& e) {
        ReportDBException("Error computing reason list", e);
    }
    return result;
}

// The table's callback takes only the document, so each of the two reason lists has a function of
// its own that supplies the category: 1 for leaving, 0 for entering.
std::string GetReasonLeftChoices(CHerdDocument* document) { return GetReasonCodeChoices(document, 1); }
std::string GetReasonEnteredChoices(CHerdDocument* document) { return GetReasonCodeChoices(document, 0); }

// --- Abbreviations ---

namespace {
// Shared by all animals and holding one language at a time. The flag is kept apart from the map
// because an empty map can be a finished result too.
struct Abbreviations {
    bool filled = false;
    std::unordered_map<std::string, std::string> byKey;
};
Abbreviations& AbbreviationCache() {
    static Abbreviations cache;
    return cache;
}
} // namespace

// Reads the abbreviations once, in the interface language of that moment. After a change of
// language ResetPropertyAbbreviations has to be called, or the old texts stay.
void LoadPropertyAbbreviations() {
    Abbreviations& cache = AbbreviationCache();
    if (cache.filled)
        return;
    CTranslationMap* map = GetTranslationMap();
    CVTDatabase* db = map ? map->GetDatabase() : nullptr;
    // Without a database the cache is not marked as filled, so a call made too early does no harm:
    // a later one tries again.
    if (!db)
        return;
    try {
        CAbbreviationsRS rs(db);
        rs.m_strSort = "AbbreviationID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            switch (GetInterfaceLanguage()) {
            // Assigning replaces an earlier text, so if a key occurs twice the row with the higher
            // AbbreviationID counts.
            case kSpanish: cache.byKey[rs.m_LookupKey] = rs.m_Spanish; break;
            case kTurkish: cache.byKey[rs.m_LookupKey] = rs.m_Turkish; break;
            case kPortuguese: cache.byKey[rs.m_LookupKey] = rs.m_Portuguese; break;
            default: cache.byKey[rs.m_LookupKey] = rs.m_English; break;
            }
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get abbreviation translations", e);
    }
    // Set even after a failed read. The error is thus reported once and not again for every name
    // asked for; the rows read before it stay in use until a reset.
    cache.filled = true;
}

void ResetPropertyAbbreviations() {
    AbbreviationCache().filled = false;
    AbbreviationCache().byKey.clear();
}

// Loads the texts at the first call and falls back on the full name when there is no abbreviation.
// Unlike the look-up of properties, this one regards letter case, so the name must be written
// exactly like the key.
std::string GetPropertyAbbreviation(std::string_view name) {
    LoadPropertyAbbreviations();
    const auto& byKey = AbbreviationCache().byKey;
    auto it = byKey.find(std::string(name));
    return it == byKey.end() ? std::string(name) : it->second;
}
