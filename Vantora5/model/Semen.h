#pragma once
// The straws of one sire kept on the farm: identification, breed, straw count and price, the sire's
// own parents, and breeding statistics from the herd's breedings that name it.
#include "model/VantoraObject.h"

#include <string>
#include <unordered_map>

class CSemen : public CVantoraObject {
public:
    CSemen(int id, CHerdDocument* document) : CVantoraObject(id, document) {}

    void SetSummaryValues(const std::string& registeredName, int breedID, int strawsAvailable, double costPerStraw,
                          bool inactive);
    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    void CachePropertyValue(std::string_view name, const std::string& value) override;
    void ClearPropertyCache() override;
    void InvalidatePropertyValue(std::string_view name) override;
    int GetPropertyCount() const override { return 19; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;
    bool IsPropertySelectable(int index) const override { return index != 10; }

private:
    void BarnNameChanged();
    bool LoadRow();
    void ComputeStatistics(const platform::DateTime& asOf);

    std::unordered_map<std::string, std::string> m_cache; // by folded name
    // The statistics belong to the as-of date they were counted for.
    platform::DateTime m_statisticsDate;
};
