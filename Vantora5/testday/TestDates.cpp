/*
 * Keeps the herd's test dates and merges several of them into one. The free functions read, add,
 * find and delete rows of Test, whose TestID ties the rows of Lactation and Parlor to their date.
 * Merging takes two calls in order: Collect averages each animal's rows into m_records without
 * touching the database, then Write deletes the old dates and stores those records through
 * FindOrAddTestDate. The records hold plain CAnimal pointers taken from the document's object
 * list, so those animals must stay alive between the two calls.
 */
#include "testday/TestDates.h"

#include "database/Globals.h"
#include "database/LactationRS.h"
#include "database/Messages.h"
#include "database/ParlorRS.h"
#include "database/TestRS.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "testday/TestDaySave.h"

#include <algorithm>
#include <map>

namespace {

TestDateInfo ToInfo(const CTestRS& rs) {
    TestDateInfo info;
    info.TestID = rs.m_TestID;
    info.TestDate = rs.m_TestDate;
    info.Notes = rs.m_TestNotes;
    // NULL or any value other than 1 reads as false, so a date counts as having individual
    // milkings only when that was stored explicitly.
    info.UseIndividualMilkings = rs.m_UseIndividualMilkings == 1;
    return info;
}

// A running mean over the values a column holds (NULL skipped).
struct Mean {
    double sum = 0;
    int count = 0;
    // The marker is a parameter because real columns use kNullDouble and whole-number columns
    // kNullLong; the latter is converted to double for the comparison.
    void Add(double v, double nullMarker) {
        if (v != nullMarker) {
            sum += v;
            ++count;
        }
    }
    // With nothing added the result is 0, not a division by zero. From here on 0 stands for "no
    // value", and OrNull turns it back into NULL when the record is written.
    double Get() const { return count == 0 ? 0.0 : sum / count; }
    // The fraction is cut off, not rounded: 101 and 102 give 203 / 2 = 101.5 and so 101.
    int GetWhole() const { return count == 0 ? 0 : static_cast<int>(sum / count); }
};

// Zero and negative values become NULL, so an average that really came to 0 is stored the same way
// as a missing one.
double OrNull(double v) {
    return v > 0 ? v : kNullDouble;
}
int OrNull(int v) {
    return v > 0 ? v : kNullLong;
}

} // namespace

std::vector<TestDateInfo> ReadTestDates(CVTDatabase& db) {
    std::vector<TestDateInfo> out;
    CTestRS rs(&db);
    rs.m_strSort = "TestDate DESC";
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext())
        out.push_back(ToInfo(rs));
    return out;
}

// When no row matches, info is left as the caller passed it.
bool ReadTestDate(CVTDatabase& db, int testID, TestDateInfo& info) {
    CTestRS rs(&db);
    rs.m_strFilter = FormatText("TestID = %d", testID);
    rs.Open();
    if (rs.IsEOF())
        return false;
    info = ToInfo(rs);
    return true;
}

// The time of day is dropped before comparing, which matches how AddTestDate stores its dates.
// Several test dates may share a day, so the search goes on past the excepted ones until another
// turns up.
bool TestDateExists(CVTDatabase& db, const platform::DateTime& date, const std::vector<int>& except) {
    CTestRS rs(&db);
    rs.m_strFilter = FormatText("TestDate = '%s'", date.DateOnly().ToDBString().c_str());
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext())
        if (std::find(except.begin(), except.end(), rs.m_TestID) == except.end())
            return true;
    return false;
}

int AddTestDate(CVTDatabase& db, const platform::DateTime& date, const std::string& notes,
                bool individualMilkings, int testType) {
    CVTTransactionGuard guard(db);
    CTestRS rs(&db);
    rs.m_strSort = "TestID DESC";
    rs.Open();
    // Sorted descending, the first row holds the largest identifier: 12 gives 13. Identifiers can
    // come round again: once 12 is deleted and 11 is the largest, the next date added is 12.
    const int testID = rs.IsEOF() ? 1 : rs.m_TestID + 1;
    rs.AddNew();
    rs.m_TestID = testID;
    rs.m_TestDate = date.DateOnly();
    rs.m_TestNotes = notes;
    rs.m_TestType = testType < 0 ? kNullLong : testType;
    rs.m_UseIndividualMilkings = individualMilkings ? 1 : 0;
    rs.Update();
    rs.Close();
    guard.Commit();
    return testID;
}

// Notes, type and the milkings setting apply only to a date that has to be added; one already
// there is returned unchanged, so a caller that depends on its settings must read them back, as
// Write does.
int FindOrAddTestDate(CVTDatabase& db, const platform::DateTime& date, int testType, const std::string& notes,
                      bool individualMilkings) {
    CVTTransactionGuard guard(db);
    CTestRS rs(&db);
    rs.m_strFilter = FormatText("TestDate = '%s'", date.DateOnly().ToDBString().c_str());
    rs.Open();
    if (!rs.IsEOF())
        return rs.m_TestID;
    rs.Close();
    const int testID = AddTestDate(db, date, notes, individualMilkings, testType);
    guard.Commit();
    return testID;
}

// The dependent rows must go along with the date, because AddTestDate may hand out the same
// identifier again and the new date would then take over the old animals' rows.
void DeleteTestDate(CVTDatabase& db, int testID) {
    CVTTransactionGuard guard(db);
    db.ExecuteSQL(FormatText("DELETE FROM Lactation WHERE TestID = %d", testID));
    db.ExecuteSQL(FormatText("DELETE FROM Parlor WHERE TestID = %d", testID));
    db.ExecuteSQL(FormatText("DELETE FROM Test WHERE TestID = %d", testID));
    guard.Commit();
}

void DropTestDayValues(CHerdDocument& document) {
    CVantoraObjectList& objects = document.GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i)
        if (auto* animal = dynamic_cast<CAnimal*>(objects.GetAt(i)))
            animal->InvalidateDateDependentValues();
}

// --- Combining ---

void CTestDateCombiner::Collect(const std::vector<int>& testIDs, const platform::DateTime& date,
                                const std::string& notes, const std::string& dryNotes,
                                const std::function<void(const std::string&)>& progress) {
    CVTDatabase& db = *m_document->GetDatabase();
    m_testIDs = testIDs;
    m_records.clear();
    std::string idList;
    // Starts true only for a non-empty list; one date that is missing or has no individual
    // milkings then turns it off for the whole merge.
    m_allIndividual = !testIDs.empty();
    for (int id : testIDs) {
        idList += (idList.empty() ? "" : ",") + std::to_string(id);
        TestDateInfo info;
        if (!ReadTestDate(db, id, info) || !info.UseIndividualMilkings)
            m_allIndividual = false;
    }
    // Rows are read in the order of the dates given, so the last stored lactation number is the
    // newest one.
    std::map<int, size_t> order;
    // Maps each identifier to its place in the list, since identifiers need not follow the
    // calendar. For the list 7, 3 the places are 0 and 1, so date 3 counts as the later one.
    for (size_t i = 0; i < testIDs.size(); ++i)
        order[testIDs[i]] = i;
    const platform::DateTime day = date.DateOnly();
    const platform::DateTime today = GetToday();

    CVantoraObjectList& objects = m_document->GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        auto* animal = dynamic_cast<CAnimal*>(objects.GetAt(i));
        if (!animal)
            continue;
        // Called before the animal's rows are looked up, so animals without any rows are reported
        // too.
        if (progress)
            progress(animal->GetPropertyValue("Barn Name", today));
        CLactationRS rs(&db);
        rs.m_strFilter = "TestID IN (" + idList + ") AND " + FormatText("AnimalID = %d", animal->GetID());
        rs.Open();
        // An animal with no row on any of the dates gets no record, and Write stores nothing for
        // her.
        if (rs.IsEOF())
            continue;
        Mean milk, fat, protein, scc, mun;
        int lactation = 0;
        size_t lactationOrder = 0;
        std::vector<int> daysWithRow;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            milk.Add(rs.m_MilkQuantity, kNullDouble);
            fat.Add(rs.m_FatQuantity, kNullDouble);
            protein.Add(rs.m_ProteinQuantity, kNullDouble);
            scc.Add(rs.m_SCC, kNullLong);
            mun.Add(rs.m_MUN, kNullDouble);
            const size_t at = order[rs.m_TestID];
            // The query has no sort order, so the place in the list decides, not the reading
            // order. With the list 7, 3, a lactation of 4 on date 3 stands even if date 7 with
            // lactation 3 is read afterwards, as 0 >= 1 fails.
            if (rs.m_Lactation != kNullLong && rs.m_Lactation > 0 &&
                (lactation == 0 || at >= lactationOrder)) {
                lactation = rs.m_Lactation;
                lactationOrder = at;
            }
            daysWithRow.push_back(rs.m_TestID);
        }
        rs.Close();

        Record record;
        record.Animal = animal;
        record.Date = day;
        record.Notes = notes;
        record.Milk = milk.Get();
        record.Fat = fat.Get();
        record.Protein = protein.Get();
        record.SCC = scc.GetWhole();
        record.MUN = mun.Get();
        // An animal not fresh on the combined date is moved to her last day before dry-off: dry on
        // 10 March and combined on 15 March, she gets 9 March and the dry notes. Without a
        // readable dry date she stays on the combined date.
        if ((animal->GetStatus(day) & kStatusFresh) == 0) {
            platform::DateTime dry;
            const std::string text = animal->GetPropertyValue("Dry Date", day);
            if (text != kNoDate && ParseDisplayDate(text, dry)) {
                record.Date = dry.DateOnly().AddDays(-1);
                record.Notes = dryNotes;
            }
        }
        // The fallback uses record.Date, so it has to come after the dry-off adjustment above.
        record.Lactation = lactation > 0 ? lactation : LactationNumberOn(*animal, record.Date);

        if (m_allIndividual) {
            // The milkings are carried over only when every day she has a row for holds her milkings,
            // so that the combined day stays the sum of its milkings.
            CParlorRS p(&db);
            p.m_strFilter = "TestID IN (" + idList + ") AND " + FormatText("AnimalID = %d", animal->GetID());
            p.m_strSort = "Milking";
            p.Open();
            struct Sums {
                Mean milk, fat, protein, scc, mun, time, temperature, flow, conductivity;
                int flag = -1;
                size_t flagOrder = 0;
                std::string indication;
                size_t indicationOrder = 0;
            };
            std::map<int, Sums> byMilking;
            std::vector<int> daysWithMilkings;
            for (; !p.IsEOF(); p.MoveNext()) {
                // Groups by milking number across all the dates, so the first milking of one day
                // is averaged with the first milking of the others.
                Sums& s = byMilking[p.m_Milking];
                s.milk.Add(p.m_MilkQuantity, kNullDouble);
                s.fat.Add(p.m_FatQuantity, kNullDouble);
                s.protein.Add(p.m_ProteinQuantity, kNullDouble);
                s.scc.Add(p.m_SCC, kNullLong);
                s.mun.Add(p.m_MUN, kNullDouble);
                s.time.Add(p.m_MilkingTime, kNullLong);
                s.temperature.Add(p.m_PeakTemperature, kNullDouble);
                s.flow.Add(p.m_PeakFlowRate, kNullLong);
                s.conductivity.Add(p.m_Conductivity, kNullLong);
                const size_t at = order[p.m_TestID];
                // A flag cannot be averaged, so the one from the latest date that has one is kept;
                // the indication text below follows the same rule, with an empty text counting as
                // none.
                if (p.m_TemperatureFlag != kNullLong && (s.flag == -1 || at >= s.flagOrder)) {
                    s.flag = p.m_TemperatureFlag;
                    s.flagOrder = at;
                }
                if (!p.m_SCCIndication.empty() && (s.indication.empty() || at >= s.indicationOrder)) {
                    s.indication = p.m_SCCIndication;
                    s.indicationOrder = at;
                }
                daysWithMilkings.push_back(p.m_TestID);
            }
            // Rows on dates 3 and 7 with milkings only on 3 make this false; the record then keeps
            // its daily averages and an empty Milkings list.
            bool complete = !byMilking.empty();
            for (int d : daysWithRow)
                if (std::find(daysWithMilkings.begin(), daysWithMilkings.end(), d) == daysWithMilkings.end())
                    complete = false;
            if (complete) {
                // The daily averages give way to the sum of the milking averages. First milkings
                // of 30 and 34 and a single second milking of 20 give 32 + 20 = 52, where
                // averaging the day totals 50 and 34 would give 42. SCC and MUN keep their daily
                // averages, since they do not add up over milkings.
                record.Milk = record.Fat = record.Protein = 0;
                for (const auto& [number, s] : byMilking) {
                    Record::Milking m;
                    m.Number = number;
                    m.Milk = s.milk.Get();
                    m.Fat = s.fat.Get();
                    m.Protein = s.protein.Get();
                    m.SCC = s.scc.GetWhole();
                    m.MUN = s.mun.Get();
                    m.MilkingTime = s.time.GetWhole();
                    m.PeakTemperature = s.temperature.Get();
                    m.PeakFlowRate = s.flow.GetWhole();
                    m.Conductivity = s.conductivity.GetWhole();
                    m.TemperatureFlag = s.flag;
                    m.SCCIndication = s.indication;
                    record.Milk += m.Milk;
                    record.Fat += m.Fat;
                    record.Protein += m.Protein;
                    record.Milkings.push_back(m);
                }
            }
        }
        // The status and dry date above were worked out as of the combined date.
        animal->InvalidateDateDependentValues();
        m_records.push_back(std::move(record));
    }
}

void CTestDateCombiner::Write(int& step) {
    CVTDatabase& db = *m_document->GetDatabase();
    step = 0;
    {
        CVTTransactionGuard guard(db);
        step = 1;
        // Removal comes before writing because the combined date may equal one of the old ones;
        // FindOrAddTestDate would otherwise return the old date, and the animals' old rows there
        // would block the new ones.
        for (int id : m_testIDs) {
            db.ExecuteSQL(FormatText("DELETE FROM Lactation WHERE TestID = %d", id));
            db.ExecuteSQL(FormatText("DELETE FROM Parlor WHERE TestID = %d", id));
            db.ExecuteSQL(FormatText("DELETE FROM Test WHERE TestID = %d", id));
        }
        step = 2;
        for (const Record& r : m_records) {
            // The first record for a day creates its test date and later records for that day find
            // it. Dry animals can spread the records over several dates.
            const int testID = FindOrAddTestDate(db, r.Date, kCombinedTestType, r.Notes, m_allIndividual);
            CLactationRS rs(&db);
            rs.m_strFilter = FormatText("TestID = %d AND AnimalID = %d", testID, r.Animal->GetID());
            rs.Open();
            // A test date of that day where she has her own row already (an animal dry by the
            // combined date, tested on her last day in milk) keeps the row measured that day.
            if (!rs.IsEOF())
                continue;
            rs.AddNew();
            rs.m_AnimalID = r.Animal->GetID();
            rs.m_TestID = testID;
            rs.m_Lactation = r.Lactation;
            rs.m_MilkQuantity = OrNull(r.Milk);
            rs.m_FatQuantity = OrNull(r.Fat);
            rs.m_ProteinQuantity = OrNull(r.Protein);
            rs.m_SCC = OrNull(r.SCC);
            rs.m_MUN = OrNull(r.MUN);
            rs.Update();
            rs.Close();
            TestDateInfo target;
            // The target is read back because a date that was already there may not use individual
            // milkings; then the daily row alone is stored.
            if (r.Milkings.empty() || !ReadTestDate(db, testID, target) || !target.UseIndividualMilkings)
                continue;
            CParlorRS p(&db);
            // A condition that is never true opens the recordset without rows, as it serves only
            // for adding.
            p.m_strFilter = "0 = 1";
            p.Open();
            for (const Record::Milking& m : r.Milkings) {
                p.AddNew();
                p.m_AnimalID = r.Animal->GetID();
                p.m_TestID = testID;
                p.m_Milking = m.Number;
                // The milking's milk column is never NULL.
                p.m_MilkQuantity = m.Milk;
                p.m_FatQuantity = OrNull(m.Fat);
                p.m_ProteinQuantity = OrNull(m.Protein);
                p.m_SCC = OrNull(m.SCC);
                p.m_MUN = OrNull(m.MUN);
                p.m_MilkingTime = OrNull(m.MilkingTime);
                p.m_PeakTemperature = OrNull(m.PeakTemperature);
                p.m_PeakFlowRate = OrNull(m.PeakFlowRate);
                p.m_Conductivity = OrNull(m.Conductivity);
                // Tested against below 0 instead of through OrNull, so that a flag of 0 is stored
                // as a value.
                p.m_TemperatureFlag = m.TemperatureFlag < 0 ? kNullLong : m.TemperatureFlag;
                p.m_SCCIndication = m.SCCIndication;
                p.Update();
            }
        }
        guard.Commit();
    }
    // Reached only after the commit, since an exception leaves the function earlier. Values worked
    // out from the old rows are dropped so that they are calculated afresh.
    for (const Record& r : m_records)
        r.Animal->InvalidateDateDependentValues();
}
