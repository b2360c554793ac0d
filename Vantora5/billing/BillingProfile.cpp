#include "billing/BillingProfile.h"

#include "database/BillingProfileRS.h"
#include "database/Messages.h"
#include "database/PeriodicChargeRS.h"
#include "database/VTRecordSet.h"
#include "model/HerdDocument.h"

CPeriodicCharge::CPeriodicCharge(bool charge) {
    if (charge) {
        Description = Translate("New Charge");
    } else {
        Description = Translate("New Cost");
        Period = 10;
        ToAge = 3650;
    }
}

CBillingProfile::CBillingProfile(int id, CHerdDocument* document, bool isCostProfile)
    : CVantoraObject(id, document), IsCostProfile(isCostProfile) {
    Name = isCostProfile ? "***" : Translate("New Billing Profile");
}

bool CBillingProfile::Load() {
    RemoveAllCharges();
    try {
        CBillingProfileRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("BillingProfileID = %d", m_id);
        rs.Open();
        if (rs.IsEOF())
            return false;
        Name = rs.m_ProfileName;
        WeightGainCharge = rs.m_WeightGainCharge.IsNull() ? platform::Currency() : rs.m_WeightGainCharge;
        ChargeForEventCosts = rs.m_ChargeForEventCosts == 1;
        if (m_id == 0 && rs.m_ProfileName != "***") {
            // The cost profile is always called "***", whatever an older program stored.
            Name = "***";
            rs.Edit();
            rs.m_ProfileName = Name;
            rs.Update();
        }
        rs.Close();

        CPeriodicChargeRS charges(m_document->GetDatabase());
        charges.m_strFilter = FormatText("BillingProfileID = %d", m_id);
        charges.m_strSort = "SeqNbr";
        for (charges.Open(); !charges.IsEOF(); charges.MoveNext()) {
            CPeriodicCharge charge(true);
            charge.Amount = charges.m_Charge.IsNull() ? platform::Currency() : charges.m_Charge;
            charge.Description = charges.m_Description;
            charge.FromAge = charges.m_FromAge == kNullLong ? 0 : charges.m_FromAge;
            charge.ToAge = charges.m_ToAge == kNullLong ? 0 : charges.m_ToAge;
            charge.Period = charges.m_Period == kNullLong ? 0 : charges.m_Period;
            AddCharge(charge);
        }
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Cannot load billing profile", e);
        return false;
    }
}

void CBillingProfile::AddCharge(const CPeriodicCharge& charge) {
    m_charges.push_back(std::make_unique<CPeriodicCharge>(charge));
}

void CBillingProfile::RemoveCharge(int index) {
    if (index >= 0 && index < GetChargeCount())
        m_charges.erase(m_charges.begin() + index);
}

std::string CBillingProfile::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return Name;
}
std::string CBillingProfile::GetPropertyName(int) const {
    return "Name";
}
int CBillingProfile::GetPropertyType(int) const {
    return kPropText;
}
