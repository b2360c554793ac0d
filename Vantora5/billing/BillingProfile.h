#pragma once
// What raising one heifer is billed (periodic charges by age, a charge per unit of weight gained,
// the costs of its events), and the herd's own cost profile (identifier 0, name "***"), whose items
// are the daily costs of keeping animals of a class and age range.
#include "model/VantoraObject.h"
#include "platform/core/Currency.h"

#include <memory>
#include <string>
#include <vector>

// Period codes of a charge; a cost item's period holds its animal class instead.
enum ChargePeriod { kDaily = 0, kWeekly = 1, kMonthly = 2, kQuarterly = 3, kYearly = 4, kOneTime = 99 };

class CPeriodicCharge {
public:
    // A charge ("New Charge", daily, ages 0 to 690) or a cost item ("New Cost", class 10, ages 0 to
    // 3650).
    explicit CPeriodicCharge(bool charge);

    std::string Description;
    int Period = kDaily;
    platform::Currency Amount;
    int FromAge = 0;
    int ToAge = 690;
};

class CBillingProfile : public CVantoraObject {
public:
    // A stored profile about to be loaded, or (identifier -1) a new one.
    CBillingProfile(int id, CHerdDocument* document, bool isCostProfile);
    CBillingProfile(CHerdDocument* document, bool isCostProfile)
        : CBillingProfile(-1, document, isCostProfile) {}

    std::string Name;
    platform::Currency WeightGainCharge;
    bool ChargeForEventCosts = false;
    bool IsCostProfile = false;

    // Reads the row with this identifier and its charges; false when there is none or on a reported
    // database failure.
    bool Load();

    int GetChargeCount() const { return static_cast<int>(m_charges.size()); }
    CPeriodicCharge* GetCharge(int index) const { return m_charges[static_cast<size_t>(index)].get(); }
    void AddCharge(const CPeriodicCharge& charge);
    void RemoveCharge(int index);
    void RemoveAllCharges() { m_charges.clear(); }

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

private:
    std::vector<std::unique_ptr<CPeriodicCharge>> m_charges;
};
