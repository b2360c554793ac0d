#include "billing/BillingProfile.h"

#include "database/BillingProfileRS.h"
#include "database/Messages.h"
#include "database/PeriodicChargeRS.h"
#include "model/HerdDocument.h"

namespace {
// The cost profile's fixed name.
constexpr const char* kCostProfileName = "***";
} // namespace

CPeriodicCharge::CPeriodicCharge(bool charge)
    : Description(Translate(charge ? "New Charge" : "New Cost")),
      Period(charge ? kChargeDaily : kCostYoungNonMilking), ToAge(charge ? 690 : 3650) {}

CBillingProfile::CBillingProfile(int id, CHerdDocument* document, bool costProfile)
    : CVantoraObject(id, document), Name(costProfile ? kCostProfileName : Translate("New Billing Profile")),
      IsCostProfile(costProfile) {}

CBillingProfile::CBillingProfile(CHerdDocument* document, bool costProfile)
    : CBillingProfile(-1, document, costProfile) {}

bool CBillingProfile::Load() {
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
        ChargeForEventCosts = rs.m_ChargeForEventCosts == 1;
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
            charge->FromAge = charges.m_FromAge == kNullLong ? 0 : charges.m_FromAge;
            charge->ToAge = charges.m_ToAge == kNullLong ? 0 : charges.m_ToAge;
            charge->Period = charges.m_Period == kNullLong ? 0 : charges.m_Period;
            Charges.push_back(std::move(charge));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Cannot load billing profile", e);
        return false;
    }
    return true;
}

void CBillingProfile::AddCharge(const CPeriodicCharge& charge) {
    Charges.push_back(std::make_unique<CPeriodicCharge>(charge));
}

void CBillingProfile::RemoveAllCharges() {
    Charges.clear();
}

void CBillingProfile::RemoveCharge(int index) {
    if (index >= 0 && index < static_cast<int>(Charges.size()))
        Charges.erase(Charges.begin() + index);
}

std::string CBillingProfile::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return Name;
}
