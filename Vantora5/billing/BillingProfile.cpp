/*
 * Loads, edits and stores a named list of charges together with a weight gain charge and an event
 * cost flag, the rates that invoicing reads. A profile with identifier -1 has no row yet: Save
 * gives it one, and Load refills the object from the row of its identifier. The charges live in a
 * table of their own and are rewritten as a whole by a save, with their place in the list stored
 * as a sequence number so that Load restores the order.
 */
#include "billing/BillingProfile.h"

#include "database/BillingProfileRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/PeriodicChargeRS.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

namespace {
// The cost profile's fixed name.
constexpr const char* kCostProfileName = "***";
} // namespace

// FromAge keeps its default of 0, so a new charge covers ages 0 to 690 days and a new cost item 0
// to 3650 days.
CPeriodicCharge::CPeriodicCharge(bool charge)
    : Description(Translate(charge ? "New Charge" : "New Cost")),
      Period(charge ? kChargeDaily : kCostYoungNonMilking), ToAge(charge ? 690 : 3650) {}

CBillingProfile::CBillingProfile(int id, CHerdDocument* document, bool costProfile)
    : CVantoraObject(id, document), Name(costProfile ? kCostProfileName : Translate("New Billing Profile")),
      IsCostProfile(costProfile) {}

// Save tests for -1 to tell a row to add from a row to edit, so a stored profile must never carry
// it.
CBillingProfile::CBillingProfile(CHerdDocument* document, bool costProfile)
    : CBillingProfile(-1, document, costProfile) {}

bool CBillingProfile::Load() {
    // Clearing first keeps a second Load from doubling the list; a missing row therefore leaves
    // the profile without charges.
    RemoveAllCharges();
    try {
        const std::string filter = "BillingProfileID = " + std::to_string(m_id);
        CBillingProfileRS rs(m_document->GetDatabase());
        rs.m_strFilter = filter;
        rs.Open();
        if (rs.IsEOF())
            return false;
        Name = rs.m_ProfileName;
        WeightGainCharge = rs.m_WeightGainCharge.IsNull() ? platform::Currency() : rs.m_WeightGainCharge;
        // Only a stored 1 switches event costs on; every other value reads as false.
        ChargeForEventCosts = rs.m_ChargeForEventCosts == 1;
        // For identifier 0 the fixed name replaces whatever the row holds, in the object and in
        // the table, so this load also writes to the database.
        if (m_id == 0) {
            Name = kCostProfileName;
            rs.Edit();
            rs.m_ProfileName = Name;
            rs.Update();
        }
        rs.Close();

        CPeriodicChargeRS charges(m_document->GetDatabase());
        charges.m_strFilter = filter;
        charges.m_strSort = "SeqNbr";
        for (charges.Open(); !charges.IsEOF(); charges.MoveNext()) {
            auto charge = std::make_unique<CPeriodicCharge>(true);
            charge->Amount = charges.m_Charge.IsNull() ? platform::Currency() : charges.m_Charge;
            charge->Description = charges.m_Description;
            // Null numbers become 0. For the period that is kChargeDaily, and for ToAge it is an
            // upper bound of day 0.
            charge->FromAge = charges.m_FromAge == kNullLong ? 0 : charges.m_FromAge;
            charge->ToAge = charges.m_ToAge == kNullLong ? 0 : charges.m_ToAge;
            charge->Period = charges.m_Period == kNullLong ? 0 : charges.m_Period;
            Charges.push_back(std::move(charge));
        }
    } catch (CVTDBException& e) {
        // A failure part way leaves the charges read so far in the list. Do not save the object
        // after that, because Save replaces the stored charges with the list.
        ReportDBException("Cannot load billing profile", e);
        return false;
    }
    return true;
}

// The list owns a copy, so later changes to the caller's charge do not reach the profile.
void CBillingProfile::AddCharge(const CPeriodicCharge& charge) {
    Charges.push_back(std::make_unique<CPeriodicCharge>(charge));
}

void CBillingProfile::RemoveAllCharges() {
    Charges.clear();
}

// Removing a charge destroys it and moves the later ones down by one index, so pointers from
// GetCharge to the others stay valid but their indexes do not.
void CBillingProfile::RemoveCharge(int index) {
    if (index >= 0 && index < static_cast<int>(Charges.size()))
        Charges.erase(Charges.begin() + index);
}

std::string CBillingProfile::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return Name;
}

bool CBillingProfile::Save() {
    CVTDatabase* db = m_document->GetDatabase();
    const int oldID = m_id;
    // Kept because the search for a free name below may change Name before a statement fails.
    const std::string oldName = Name;
    try {
        CVTTransactionGuard guard(*db);
        CBillingProfileRS rs(db);
        if (m_id == -1) {
            // Descending order puts the highest identifier in the first row, from which the next
            // one is derived.
            rs.m_strSort = "BillingProfileID DESC";
            rs.Open();
            if (IsCostProfile) {
                // The herd has one cost profile: a row 0 that could not be loaded is written over
                // rather than refusing every save.
                m_id = 0;
                rs.m_strFilter = "BillingProfileID = 0";
                rs.Requery();
                if (rs.IsEOF()) {
                    rs.AddNew();
                    rs.m_BillingProfileID = m_id;
                } else {
                    rs.Edit();
                }
            } else {
                // With 8000004 as the highest identifier the new one is 8000005. If the table
                // holds only the cost profile's row 0, 0 + 1 is raised to 8000001.
                m_id = rs.IsEOF() ? 8000001 : std::max(rs.m_BillingProfileID + 1, 8000001);
                // Heifers, Heifers 1, Heifers 2 ...: the first name no other profile has in any case.
                std::string candidate = Name;
                // The suffix is added to Name and not to the last candidate, so "Heifers 1" is
                // followed by "Heifers 2" and not by "Heifers 1 2".
                for (int n = 1;; ++n) {
                    rs.m_strFilter = "ProfileName = " + QuoteForSQL(candidate, true);
                    rs.Requery();
                    if (rs.IsEOF())
                        break;
                    candidate = Name + " " + std::to_string(n);
                }
                Name = candidate;
                rs.AddNew();
                rs.m_BillingProfileID = m_id;
            }
        } else {
            rs.m_strFilter = "BillingProfileID = " + std::to_string(m_id);
            rs.Open();
            if (rs.IsEOF())
                return false;
            rs.Edit();
        }
        rs.m_ChargeForEventCosts = ChargeForEventCosts ? 1 : 0;
        rs.m_ProfileName = platform::TruncateChars(Name, 25);
        rs.m_WeightGainCharge = WeightGainCharge;
        rs.Update();
        rs.Close();

        const std::string filter = "BillingProfileID = " + std::to_string(m_id);
        // Deleting and adding again spares matching old rows to edited ones. Both steps belong to
        // the transaction opened above, so a failure while adding does not lose the old charges.
        db->ExecuteSQL("DELETE FROM PeriodicCharge WHERE " + filter);
        CPeriodicChargeRS charges(db);
        // A filter that matches no row opens an empty recordset, which is all that adding needs.
        charges.m_strFilter = "1 = 0";
        charges.Open();
        for (size_t i = 0; i < Charges.size(); ++i) {
            const CPeriodicCharge& c = *Charges[i];
            charges.AddNew();
            charges.m_BillingProfileID = m_id;
            charges.m_Charge = c.Amount;
            charges.m_Description = platform::TruncateChars(c.Description, 25);
            charges.m_FromAge = c.FromAge;
            charges.m_ToAge = c.ToAge;
            charges.m_Period = c.Period;
            // The list index is the sequence number, so gaps left by removed charges close up:
            // three charges are stored as 0, 1 and 2.
            charges.m_SeqNbr = static_cast<int>(i);
            charges.Update();
        }
        charges.Close();
        guard.Commit();
    } catch (CVTDBException& e) {
        // Nothing was stored: a new profile stays new, so the next save stores it afresh.
        m_id = oldID;
        Name = oldName;
        ReportDBException("Cannot save billing profile", e);
        return false;
    }

    // Lists show the new name at once.
    if (!IsCostProfile) {
        int cursor = 0;
        const std::string id = std::to_string(m_id);
        const platform::DateTime today = GetToday();
        CVantoraObjectList& objects = m_document->GetObjectList();
        for (CAnimal* a = objects.FindFirstByProperty<CAnimal>(cursor, "Billing Profile ID", id, today); a;
             a = objects.FindNextByProperty<CAnimal>(cursor, "Billing Profile ID", id, today))
            a->InvalidatePropertyValue("Billing Profile");
    }
    return true;
}
