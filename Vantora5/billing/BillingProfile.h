#pragma once
// What a heifer raiser bills for one heifer (charges due per period while her age lies in a range,
// a charge per unit of weight gained, her event costs), or the herd's own cost profile: daily costs
// of keeping animals of a class and age range. Billing profiles are herd objects from 8000001; the
// cost profile has the identifier 0 and is held by the document, never in its object list.
#include "model/VantoraObject.h"
#include "platform/core/Currency.h"

#include <memory>
#include <string>
#include <vector>

// One charge of a billing profile, or one cost item of the cost profile.
struct CPeriodicCharge {
    // A charge (true) or a cost item (false), with the defaults of its kind.
    explicit CPeriodicCharge(bool charge);

    std::string Description;
    int Period = 0;            // a charge's period code, or a cost item's animal class code
    platform::Currency Amount; // per period, or per day for a cost item
    int FromAge = 0;           // days of age (class 12: days in milk), both bounds included
    int ToAge = 0;
};

// Period codes of charges and class codes of cost items.
enum PeriodicChargeCode {
    kChargeDaily = 0,
    kChargeWeekly = 1,
    kChargeMonthly = 2,
    kChargeQuarterly = 3,
    kChargeYearly = 4,
    kChargeOneTime = 99,
    kCostYoungNonMilking = 10,
    kCostYoungPreFresh = 11,
    kCostInMilk = 12,
    kCostDry = 13,
    kCostMeat = 20,
    kCostAll = 30,
};

class CBillingProfile : public CVantoraObject {
public:
    // A stored profile about to be loaded.
    CBillingProfile(int id, CHerdDocument* document, bool costProfile);
    // A new profile, not stored yet (identifier -1).
    CBillingProfile(CHerdDocument* document, bool costProfile);

    // Reads the row of this identifier and its charges; false when the row is missing or the file
    // cannot be read ("Cannot load billing profile").
    bool Load();
    // Stores the profile and its charges in one transaction; a new profile receives its identifier
    // and a name no other profile has. A failure ("Cannot save billing profile") stores nothing and
    // leaves the object as it was, so the save can be tried again.
    bool Save();
    void AddCharge(const CPeriodicCharge& charge);
    int GetChargeCount() const { return static_cast<int>(Charges.size()); }
    CPeriodicCharge* GetCharge(int index) const { return Charges[static_cast<size_t>(index)].get(); }
    void RemoveAllCharges();
    // Does nothing for an index outside the list.
    void RemoveCharge(int index);

    // Every property reads the profile's name.
    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int) const override { return "Name"; }
    int GetPropertyType(int) const override { return kPropText; }

    std::string Name;
    platform::Currency WeightGainCharge;
    bool ChargeForEventCosts = false;
    std::vector<std::unique_ptr<CPeriodicCharge>> Charges; // in billing order
    bool IsCostProfile = false;
};
