/*
 * Turns rows of two milk queries into date-keyed groups of per-animal records and derives figures
 * from a record when asked. Both loads work on sorted rows: a row whose key differs from the
 * current group's opens a new group, so the sort order is what keeps a date's rows together.
 * Groups are appended to one shared list, and a repeated load adds to it rather than replacing it.
 * The derived figures treat a zero fat or protein as missing, which is why null columns are left
 * at their defaults.
 */
#include "testday/TestDayDataReport.h"

#include "database/Globals.h"
#include "database/LactationQueryRS.h"
#include "database/Messages.h"
#include "database/ParlorQueryRS.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"

namespace {

// Both ends of the range belong to it, so passing the same day twice selects that day.
std::string DateFilter(const platform::DateTime& from, const platform::DateTime& to) {
    return "TestDate >= '" + from.ToDBString() + "' AND TestDate <= '" + to.ToDBString() + "'";
}

} // namespace

// --- One record ---

CAnimal* CIndividualTestDayData::GetAnimal() {
    if (!m_animal && m_document)
        m_animal = m_document->GetObjectList().FindByID<CAnimal>(AnimalID);
    return m_animal;
}

// The value -1 means both "not worked out yet" and "unknown", so a failure is tried again on the
// next call while a success is kept. TestDate and AnimalID must be set before the first successful
// call, because later changes no longer reach m_dim.
int CIndividualTestDayData::GetDIM() {
    if (m_dim != -1)
        return m_dim;
    CAnimal* animal = GetAnimal();
    if (!animal)
        return -1;
    platform::DateTime fresh;
    const std::string text = animal->GetPropertyValue("Fresh Date", TestDate);
    if (text == kNoDate || !ParseDisplayDate(text, fresh))
        return -1;
    // Fresh on the 1st and tested on the 10th: 9 whole days lie between, plus 1 gives day 10.
    m_dim = WholeDays(fresh, TestDate) + 1;
    return m_dim;
}

double CIndividualTestDayData::GetECM() const {
    return Fat == 0 || Protein == 0 ? 0.0 : ComputeECMilk(Milk, Fat, Protein, false);
}

// Protein does not enter the computation, yet a record without it gives 0 too, the same condition
// as for the energy-corrected milk.
double CIndividualTestDayData::GetFCM() const {
    return Fat == 0 || Protein == 0 ? 0.0 : ComputeFCMilk(Milk, Fat, false);
}

double CIndividualTestDayData::GetManagementLevelMilk() {
    const int dim = GetDIM();
    if (dim == -1 || Fat == 0 || Protein == 0)
        return 0.0;
    return ComputeMngtLevelMilk(Milk, Fat, Protein, dim, false);
}

// --- Groups ---

CIndividualTestDayData* CTestDayData::FindAnimalData(int animalID) const {
    for (const auto& record : Records)
        if (record->AnimalID == animalID)
            return record.get();
    return nullptr;
}

// --- Loading ---

bool CTestDayDataReport::LoadTestData(const platform::DateTime& from, const platform::DateTime& to) {
    try {
        CLactationQueryRS rs(m_document->GetDatabase());
        rs.m_strFilter = DateFilter(from, to);
        rs.m_strSort = "TestDate, AnimalID";
        CTestDayData* group = nullptr;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // The group pointer starts as null in each load, so a load never extends a group left
            // by an earlier one. Rows dated 1st, 1st, 2nd give two groups.
            if (!group || rs.m_TestDate != group->TestDate) {
                m_groups.push_back(std::make_unique<CTestDayData>());
                // The raw pointer stays good while m_groups grows, since the vector moves the
                // owning pointers and not the groups themselves.
                group = m_groups.back().get();
                group->TestDate = rs.m_TestDate;
            }
            // A test day without a milk weight opens its date's group but holds no record.
            if (rs.IsFieldNull(&rs.m_MilkQuantity) || !(rs.m_MilkQuantity > 0))
                continue;
            auto record = std::make_unique<CIndividualTestDayData>(m_document);
            record->AnimalID = rs.m_AnimalID;
            record->Milk = rs.m_MilkQuantity;
            // A null column must not be copied: the record keeps its 0, which the derived figures
            // read as not measured.
            if (!rs.IsFieldNull(&rs.m_FatQuantity))
                record->Fat = rs.m_FatQuantity;
            if (!rs.IsFieldNull(&rs.m_ProteinQuantity))
                record->Protein = rs.m_ProteinQuantity;
            if (!rs.IsFieldNull(&rs.m_SCC))
                record->SCC = rs.m_SCC;
            record->TestDate = rs.m_TestDate;
            group->Records.push_back(std::move(record));
        }
        rs.Close();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get lactation data", e);
        return false;
    }
    return true;
}

bool CTestDayDataReport::LoadParlorData(const platform::DateTime& from, const platform::DateTime& to) {
    try {
        CParlorQueryRS rs(m_document->GetDatabase());
        rs.m_strFilter = DateFilter(from, to);
        rs.m_strSort = "TestDate, Milking";
        CTestDayData* group = nullptr;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // The milking is part of the key here, so two milkings on one date give two groups;
            // sorting by date and then milking keeps the rows of both apart.
            if (!group || rs.m_TestDate != group->TestDate || rs.m_Milking != group->Milking) {
                m_groups.push_back(std::make_unique<CTestDayData>());
                group = m_groups.back().get();
                group->TestDate = rs.m_TestDate;
                group->Milking = rs.m_Milking;
            }
            if (rs.IsFieldNull(&rs.m_MilkQuantity) || !(rs.m_MilkQuantity > 0))
                continue;
            auto record = std::make_unique<CIndividualTestDayData>(m_document);
            record->AnimalID = rs.m_AnimalID;
            // The weight goes into MilkingMilk, while Milk, Fat and Protein stay 0. The corrected
            // milks of such a record therefore come out as 0.
            record->MilkingMilk = rs.m_MilkQuantity;
            if (!rs.IsFieldNull(&rs.m_PeakTemperature))
                record->PeakTemperature = rs.m_PeakTemperature;
            // Zero reads as "OK" and other stored values as "Alarm". The text is translated while
            // loading, so it keeps the language in force at that moment.
            if (!rs.IsFieldNull(&rs.m_TemperatureFlag))
                record->TemperatureFlag = rs.m_TemperatureFlag == 0 ? Translate("OK") : Translate("Alarm");
            if (!rs.IsFieldNull(&rs.m_MilkingTime))
                record->MilkingTime = rs.m_MilkingTime;
            if (!rs.IsFieldNull(&rs.m_PeakFlowRate))
                record->PeakFlowRate = rs.m_PeakFlowRate;
            if (!rs.IsFieldNull(&rs.m_SCCIndication))
                record->SCCIndication = Translate(rs.m_SCCIndication);
            if (!rs.IsFieldNull(&rs.m_Conductivity))
                record->Conductivity = rs.m_Conductivity;
            record->TestDate = rs.m_TestDate;
            group->Records.push_back(std::move(record));
        }
        rs.Close();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get parlor data", e);
        return false;
    }
    return true;
}
