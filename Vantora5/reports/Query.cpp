/*
 * Reads, stores and evaluates check lists. LoadAll creates the lists with their names, and Load
 * fills in settings and conditions; both must be in memory before Save, which replaces the stored
 * rows with what memory holds. Run and RunOnDates collect the herd's animals and pass them to
 * Evaluate, which tests group by group through EvaluateGroup, or through EvaluateDateByDate when
 * there are several dates. Either way the animals come out in the order of the first group they
 * meet. SaveNewCheckList puts Save into a larger transaction that also picks the identifier and
 * files the list.
 */
#include "reports/Query.h"

#include "database/QueryFieldRS.h"
#include "database/QueryRS.h"
#include "database/TranslationMap.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <unordered_set>

namespace {

// Counted in characters, not bytes. A longer description is not cut down to an abbreviation; the
// abbreviation stays empty.
constexpr size_t kMaxAbbreviatedName = 24;

// A null column takes the caller's default; any other value except 0 counts as set, so -1 is true
// as well as 1.
bool ReadFlag(int stored, bool whenNull) {
    return stored == kNullBool ? whenNull : stored != 0;
}

} // namespace

// --- The list ---

CQueryField* CQuery::AddField(std::unique_ptr<CQueryField> condition) {
    // Continues from the last condition, not from the count: after positions 0 and 2 comes 3. Save
    // ignores SeqNbr and numbers the rows afresh in list order.
    condition->SeqNbr = m_fields.empty() ? 0 : m_fields.back()->SeqNbr + 1;
    m_fields.push_back(std::move(condition));
    return m_fields.back().get();
}

// Destroys the conditions, so pointers from GetField or AddField are dead afterwards and unsaved
// changes to conditions are lost. ClearPropertyCache comes here too. The name and the other
// settings stay until the next Load overwrites them.
void CQuery::Unload() {
    m_loaded = false;
    m_fields.clear();
    m_unknownFields.clear();
}

bool CQuery::Load() {
    if (m_loaded)
        return true;
    // An earlier Load may have failed halfway and left some conditions behind; without clearing
    // they would appear twice.
    m_fields.clear();
    m_unknownFields.clear();
    CVTDatabase* db = m_document->GetDatabase();
    const std::string filter = "QueryID = " + std::to_string(m_id);
    try {
        {
            CQueryRS rs(db);
            rs.m_strFilter = filter;
            rs.Open();
            // A list without a stored row keeps the settings it has and still counts as loaded.
            if (!rs.IsEOF()) {
                Description = rs.m_Description;
                AbbreviatedQueryName = rs.m_AbbreviatedQueryName;
                RFIDNote = rs.m_RFIDNote;
                DefaultEventTypeID = rs.m_DefaultEventTypeID == kNullLong ? -1 : rs.m_DefaultEventTypeID;
                // A description of 24 characters becomes the abbreviation; one of 25 leaves it
                // empty. Save applies the same rule to the row it writes.
                if (AbbreviatedQueryName.empty() && platform::CharCount(Description) <= kMaxAbbreviatedName)
                    AbbreviatedQueryName = Description;
                IncludeInHotSynch = ReadFlag(rs.m_IncludeInHotSynch, false);
                AutoRefresh = ReadFlag(rs.m_AutoRefresh, true);
                AdditionalData = rs.m_AdditionalData == kNullLong ? 0 : rs.m_AdditionalData;
                SummaryData = rs.m_SummaryData == kNullLong ? 0 : rs.m_SummaryData;
                AdditionalDataMonths =
                    rs.m_AdditionalDataMonths == kNullLong ? 30 : rs.m_AdditionalDataMonths;
            }
        }
        const bool byNumber = m_document->GetHerdSettings().UseAnimalNumbers;
        const bool spanish = GetInterfaceLanguage() == kSpanish;
        const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
        bool anySynchronised = false;
        CQueryFieldRS rs(db);
        rs.m_strFilter = filter;
        rs.m_strSort = "SeqNbr";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // The herd identifies animals either by number or by barn name, so a condition stored
            // under the one is read as the other to suit the current setting. Only this local name
            // changes; a condition kept aside below retains its stored one.
            std::string name = rs.m_FieldName;
            if (byNumber && platform::EqualsNoCase(name, "Barn Name"))
                name = "Number";
            else if (!byNumber && platform::EqualsNoCase(name, "Number"))
                name = "Barn Name";
            // Noted before the catalogue lookup, so a flag on a condition that is kept aside also
            // counts and prevents the default marking after the loop.
            const bool synchronised = ReadFlag(rs.m_IncludeInHotSynch, false);
            anySynchronised = anySynchronised || synchronised;
            const CQueryFieldDef* def = catalogue.FindByAnyName(name);
            if (!def) {
                // Kept as stored: saving the list must not delete it while its property is missing.
                m_unknownFields.push_back({GetFieldCount(), rs.m_FieldName, rs.m_Value, rs.m_OperatorCode,
                                           rs.m_Show, rs.m_ORInd, rs.m_IncludeInHotSynch, rs.m_SortCode});
                continue;
            }
            auto condition = CreateQueryField(def);
            std::string stored = rs.m_Value;
            // Spanish shows females as "H" (hembra).
            if (spanish && stored == "F" && platform::EqualsNoCase(name, "Gender") &&
                (def->Type == kPropText || def->Type == kPropChoice))
                stored = "H";
            condition->SetStoredValue(stored);
            condition->OperatorCode =
                static_cast<short>(rs.m_OperatorCode == kNullLong ? 0 : rs.m_OperatorCode);
            condition->Show = ReadFlag(rs.m_Show, true);
            condition->ORInd = ReadFlag(rs.m_ORInd, false);
            condition->IncludeInHotSynch = synchronised;
            condition->SortCode = rs.m_SortCode == kNullLong ? 0 : rs.m_SortCode;
            AddField(std::move(condition));
        }
        // With no flag stored on any condition, the first three shown ones are marked. Of four
        // conditions whose second is hidden, the first, third and fourth get the mark. The marks
        // are in memory until the list is saved.
        if (!anySynchronised) {
            int marked = 0;
            for (auto& condition : m_fields)
                if (condition->Show && marked < 3) {
                    condition->IncludeInHotSynch = true;
                    ++marked;
                }
        }
    } catch (CVTDBException&) {
        // m_loaded is still false here, so the next call starts over; until then the list may hold
        // part of its settings and conditions.
        return false;
    }
    m_loaded = true;
    return true;
}

std::vector<std::string> CQuery::GetUnknownFieldNames() const {
    std::vector<std::string> names;
    for (const StoredField& field : m_unknownFields)
        names.push_back(field.FieldName);
    return names;
}

// The list must be loaded or newly built. Saving one that only LoadAll has created would delete
// its stored conditions and write default settings over its own. Everything runs under one guard,
// and leaving before Commit undoes the deletion along with the rest.
bool CQuery::Save() {
    CVTDatabase* db = m_document->GetDatabase();
    const std::string filter = "QueryID = " + std::to_string(m_id);
    try {
        CVTTransactionGuard guard(*db);
        {
            CQueryRS rs(db);
            rs.m_strFilter = filter;
            rs.Open();
            if (rs.IsEOF()) {
                rs.AddNew();
                rs.m_QueryID = m_id;
            } else {
                rs.Edit();
            }
            rs.m_Description = Description;
            // The derived abbreviation goes into the row only; the member stays empty. Clearing it
            // in the last case removes a former abbreviation from an edited row.
            if (!AbbreviatedQueryName.empty())
                rs.m_AbbreviatedQueryName = AbbreviatedQueryName;
            else if (platform::CharCount(Description) <= kMaxAbbreviatedName)
                rs.m_AbbreviatedQueryName = Description;
            else
                rs.m_AbbreviatedQueryName.clear();
            rs.m_RFIDNote = RFIDNote;
            rs.m_DefaultEventTypeID = DefaultEventTypeID;
            rs.m_IncludeInHotSynch = IncludeInHotSynch ? 1 : 0;
            rs.m_AutoRefresh = AutoRefresh ? 1 : 0;
            rs.m_AdditionalData = AdditionalData;
            rs.m_AdditionalDataMonths = AdditionalDataMonths;
            rs.m_SummaryData = SummaryData;
            rs.Update();
        }
        // The condition rows are not matched with the old ones: all are deleted and written again,
        // numbered from 0 without gaps.
        db->ExecuteSQL("DELETE FROM QueryField WHERE " + filter);
        CQueryFieldRS rs(db);
        // Matches no row, as this recordset is opened only to append.
        rs.m_strFilter = "1 = 0";
        rs.Open();
        int position = 0;
        auto unknown = m_unknownFields.begin();
        // Writes the kept-aside rows that belong before the condition at index before. Load
        // appended them with rising counts, so one forward pass is enough. With A, X, B stored and
        // X unknown, X has before = 1: A gets position 0, X follows at 1 ahead of index 1, and B
        // gets 2. Flags and codes go back raw, so a null remains a null.
        auto writeUnknown = [&](int before) {
            for (; unknown != m_unknownFields.end() && unknown->before <= before; ++unknown) {
                rs.AddNew();
                rs.m_QueryID = m_id;
                rs.m_SeqNbr = position++;
                rs.m_FieldName = unknown->FieldName;
                rs.m_OperatorCode = unknown->OperatorCode;
                rs.m_Value = unknown->Value;
                rs.m_Show = unknown->Show;
                rs.m_ORInd = unknown->ORInd;
                rs.m_IncludeInHotSynch = unknown->IncludeInHotSynch;
                rs.m_SortCode = unknown->SortCode;
                rs.Update();
            }
        };
        for (size_t i = 0; i < m_fields.size(); ++i) {
            writeUnknown(static_cast<int>(i));
            const auto& condition = m_fields[i];
            rs.AddNew();
            rs.m_QueryID = m_id;
            rs.m_SeqNbr = position++;
            rs.m_FieldName = condition->GetFieldName();
            rs.m_OperatorCode = condition->OperatorCode;
            rs.m_Value = condition->GetStoredValue();
            rs.m_Show = condition->Show ? 1 : 0;
            rs.m_ORInd = condition->ORInd ? 1 : 0;
            rs.m_IncludeInHotSynch = condition->IncludeInHotSynch ? 1 : 0;
            rs.m_SortCode = condition->SortCode;
            rs.Update();
        }
        // Writes the rows that stood after the last condition, and those whose place is gone
        // because conditions were removed.
        writeUnknown(INT_MAX);
        rs.Close();
        guard.Commit();
    } catch (CVTDBException&) {
        return false;
    }
    return true;
}

// Does not load the list: one whose conditions were not read has none and selects no animal.
bool CQuery::Run(std::vector<int>& animalIDs, const platform::DateTime& asOf) {
    return RunOnDates(animalIDs, std::vector<platform::DateTime>{asOf});
}

bool CQuery::RunOnDates(std::vector<int>& animalIDs, const std::vector<platform::DateTime>& dates) {
    // Every animal is tested: the records the conditions need are read table by table for the
    // whole herd, not one animal at a time (on several dates, once for each date: Evaluate).
    std::unique_ptr<CHerdReadPass> pass;
    // Opened for a single date only, as EvaluateDateByDate opens a pass for each of several dates.
    // It is declared outside the condition so that it lives until Evaluate has returned.
    if (!m_fields.empty() && dates.size() == 1 && !m_document->GetReadPass())
        pass = std::make_unique<CHerdReadPass>(m_document, dates.front(), CHerdReadPass::Reading::OnDemand);
    std::vector<int> candidates;
    const CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (auto* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor))
        candidates.push_back(animal->GetID());
    return Evaluate(candidates, animalIDs, dates);
}

// The two vectors must be different objects, because animalIDs is cleared before candidates is
// copied. ORInd on a condition opens a new group: A, B with ORInd, C gives the groups {A} and {B,
// C}. On the first condition the flag has no effect.
bool CQuery::Evaluate(const std::vector<int>& candidates, std::vector<int>& animalIDs,
                      const std::vector<platform::DateTime>& dates) {
    if (dates.size() > 1)
        return EvaluateDateByDate(candidates, animalIDs, dates);
    animalIDs.clear();
    std::vector<int> remaining = candidates;
    std::vector<CQueryField*> group;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        group.push_back(m_fields[i].get());
        // The group is complete when the next condition opens another one or when there is no
        // next.
        if (i + 1 < m_fields.size() && !m_fields[i + 1]->ORInd)
            continue;
        std::vector<int> matches;
        if (!EvaluateGroup(group, remaining, matches, dates))
            return false;
        // A selected animal is not tested by the later groups.
        const std::unordered_set<int> selected(matches.begin(), matches.end());
        // Besides saving tests, this keeps an animal that meets two groups from being listed
        // twice.
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [&](int id) { return selected.count(id) > 0; }),
                        remaining.end());
        animalIDs.insert(animalIDs.end(), matches.begin(), matches.end());
        group.clear();
    }
    return true;
}

namespace {

// The quick search's condition "Group begins with ...": the shown value, not a choice index.
bool ChoiceBeginsWith(CAnimal& animal, const CQueryField& condition,
                      const std::vector<platform::DateTime>& dates) {
    // A text condition gives its operand directly; other kinds fall back on the stored form.
    const auto* text = dynamic_cast<const CStringQueryField*>(&condition);
    const std::string operand = text ? text->GetValue() : condition.GetStoredValue();
    const std::string folded = platform::FoldCase(operand);
    for (const auto& date : dates) {
        std::string value = animal.GetPropertyValue(condition.GetFieldName(), date);
        // The marker of no value is no text that a typed search could begin.
        if (value == kNoWhole)
            value.clear();
        value = platform::FoldCase(value);
        // Upper and lower case are folded on both sides, so "hi" finds "High". An empty operand
        // matches any value, including that of an animal without one.
        if (value.size() >= folded.size() && value.compare(0, folded.size(), folded) == 0)
            return true;
    }
    return false;
}

// One condition on one date.
bool TestOnDate(CAnimal& animal, const CQueryField& condition, const platform::DateTime& date) {
    // The same choice between shown text and ordinary test is made in EvaluateGroup; the two must
    // agree, or a list would select differently on one date and on several.
    if (condition.OperatorCode == kOpBeginsWith && condition.GetDefinition()->Type == kPropChoice)
        return ChoiceBeginsWith(animal, condition, {date});
    return animal.TestCondition(condition.GetFieldName(), &condition, date);
}

} // namespace

// On several dates an animal's values of one date are dropped when another is asked for, and so are
// the records read for it (test days, growth, summaries): testing date by date over the whole herd,
// with one read pass per date, reads each table once per date instead of once per animal and date.
// The selection is the one the groups give condition by condition: a condition holds when it holds
// on any of the dates, and two conditions of a group may hold on different dates.
bool CQuery::EvaluateDateByDate(const std::vector<int>& candidates, std::vector<int>& animalIDs,
                                const std::vector<platform::DateTime>& dates) {
    animalIDs.clear();
    std::vector<std::vector<CQueryField*>> groups;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // The first condition opens a group whatever its flag says, so groups.back() exists for
        // each condition.
        if (i == 0 || m_fields[i]->ORInd)
            groups.emplace_back();
        groups.back().push_back(m_fields[i].get());
    }
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const CQueryField* a, const CQueryField* b) {
            return a->GetDefinition()->Order < b->GetDefinition()->Order;
        });
    const CVantoraObjectList& objects = m_document->GetObjectList();
    std::vector<CAnimal*> animals;
    // An identifier without an animal leaves a null pointer in its place, so that index a means
    // the same animal in candidates, held, failed and selected.
    for (int id : candidates)
        animals.push_back(objects.FindByID<CAnimal>(id));

    // held[g][a]: the conditions of group g that held for animal a on some date so far; failed: a
    // condition that held on no date.
    std::vector<std::vector<std::vector<char>>> held(groups.size());
    std::vector<std::vector<char>> failed(groups.size(), std::vector<char>(animals.size(), 0));
    for (size_t g = 0; g < groups.size(); ++g)
        held[g].assign(animals.size(), std::vector<char>(groups[g].size(), 0));
    for (size_t d = 0; d < dates.size(); ++d) {
        // Built inside the loop so that the pass of one date ends before the next date's begins.
        const CHerdReadPass pass(m_document, dates[d], CHerdReadPass::Reading::OnDemand);
        const bool lastDate = d + 1 == dates.size();
        for (size_t g = 0; g < groups.size(); ++g)
            for (size_t a = 0; a < animals.size(); ++a) {
                if (!animals[a] || failed[g][a])
                    continue;
                // Take conditions X and Y on two dates, X holding on the first only and Y on the
                // second only. After the first date held is 1, 0; on the second X is skipped and Y
                // sets its mark, so the group holds. A miss on an earlier date decides nothing;
                // only on the last date does it fail the group and end the animal's test.
                for (size_t c = 0; c < groups[g].size(); ++c) {
                    if (held[g][a][c])
                        continue;
                    if (TestOnDate(*animals[a], *groups[g][c], dates[d]))
                        held[g][a][c] = 1;
                    else if (lastDate) {
                        failed[g][a] = 1;
                        break;
                    }
                }
            }
    }
    // Going through the groups outermost gives the same order as Evaluate: the first group's
    // animals, then those that only later groups add, each group in candidate order.
    std::vector<char> selected(animals.size(), 0);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t a = 0; a < animals.size(); ++a)
            if (animals[a] && !selected[a] && !failed[g][a]) {
                selected[a] = 1;
                animalIDs.push_back(candidates[a]);
            }
    return true;
}

// Selects the candidates for which all conditions of the group hold, in candidate order. An empty
// group would select every animal found; Evaluate never passes one. As in Evaluate, the result
// must not be the vector given as candidates.
bool CQuery::EvaluateGroup(const std::vector<CQueryField*>& group, const std::vector<int>& candidates,
                           std::vector<int>& animalIDs, const std::vector<platform::DateTime>& dates) {
    animalIDs.clear();
    // Cheaper properties come first in the catalogue; the first failure ends an animal's test.
    std::vector<CQueryField*> ordered = group;
    std::stable_sort(ordered.begin(), ordered.end(), [](const CQueryField* a, const CQueryField* b) {
        return a->GetDefinition()->Order < b->GetDefinition()->Order;
    });
    const CVantoraObjectList& objects = m_document->GetObjectList();
    for (int id : candidates) {
        auto* animal = objects.FindByID<CAnimal>(id);
        if (!animal)
            continue;
        bool matches = true;
        for (const CQueryField* condition : ordered) {
            const bool holds =
                condition->OperatorCode == kOpBeginsWith && condition->GetDefinition()->Type == kPropChoice
                    ? ChoiceBeginsWith(*animal, *condition, dates)
                    : animal->MatchesCondition(condition->GetFieldName(), condition, dates);
            if (!holds) {
                matches = false;
                break;
            }
        }
        if (matches)
            animalIDs.push_back(id);
    }
    return true;
}

// Works on an unloaded list too, since LoadAll sets the description. The name is compared without
// regard to case, and any other name gives an empty text.
std::string CQuery::GetPropertyValue(std::string_view name, const platform::DateTime&) {
    return platform::EqualsNoCase(name, "List Name") ? Description : std::string();
}

std::string CQuery::GetPropertyName(int index) const {
    return index == 0 ? "List Name" : std::string();
}

int CQuery::GetPropertyType(int index) const {
    return index == 0 ? kPropText : kPropNone;
}

// Apart from the name, a list made here holds the class's default settings until Load reads its
// own.
void CQuery::LoadAll(CHerdDocument* document, CVantoraObjectList& objects) {
    CQueryRS rs(document->GetDatabase());
    rs.m_strSort = "QueryID";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        auto query = std::make_unique<CQuery>(rs.m_QueryID, document);
        query->Description = rs.m_Description;
        objects.AddObject(std::move(query));
    }
}

// Takes ownership of the list, so after a failure the list is destroyed and *added stays null; the
// caller needs a new one for another try.
NewCheckListResult SaveNewCheckList(CHerdDocument* document, std::unique_ptr<CQuery> list, int groupID,
                                    CQuery** added) {
    *added = nullptr;
    CVTDatabase* db = document->GetDatabase();
    try {
        CVTTransactionGuard guard(*db);
        int id = kFirstQueryID;
        {
            CQueryRS rs(db);
            rs.m_strSort = "QueryID DESC";
            rs.Open();
            // The highest stored identifier plus one, but at least kFirstQueryID, which is also
            // what an empty table gives.
            if (!rs.IsEOF())
                id = std::max(id, rs.m_QueryID + 1);
        }
        // Has to come before Save, which selects and writes its rows by the list's identifier.
        list->SetID(id);
        if (!list->Save()) {
            list->SetID(-1);
            return NewCheckListResult::SaveFailed;
        }
        bool filed = false;
        // Caught here so that a database error while filing is reported as GroupFailed; the outer
        // handler would turn it into SaveFailed.
        try {
            filed = document->AddObjectToGroup(id, groupID);
        } catch (CVTDBException&) {
            filed = false;
        }
        if (!filed) {
            list->SetID(-1);
            return NewCheckListResult::GroupFailed; // the guard takes the list back out
        }
        // The list joins the document's objects only after the commit, so a failed transaction
        // leaves no list there without stored rows.
        guard.Commit();
    } catch (CVTDBException&) {
        list->SetID(-1);
        return NewCheckListResult::SaveFailed;
    }
    *added = static_cast<CQuery*>(document->GetObjectList().AddObject(std::move(list)));
    return NewCheckListResult::Saved;
}
