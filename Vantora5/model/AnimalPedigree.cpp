// Pedigree, group and ownership properties: sire and dam, maternal grandparents, registrations,
// group and premise, customer and billing profile.
#include "model/Animal.h"
#include "model/FamilyTable.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTRecordSet.h"
#include "model/GroupInfo.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/Semen.h"
#include "platform/core/Text.h"

#include <charconv>
#include <initializer_list>
#include <unordered_set>

namespace {

// Answers requests for an animal's parents, group and owner by finding the family of the requested
// name and storing the texts of that family in the property cache. Parent families start from the
// "Sire ID" or "Dam ID" property, turned back into a number, and then ask the parent object or
// read its row. Group, premise and ownership start from the animal's own row. A name of no family
// here gives nothing, so the caller can tell it from a database failure, which gives false.
enum class Family { DamTag, SireTag, Sire, Dam, Maternal, SireRegistration, Group, Premise, Ownership };

// The family of a member name (any letter case); nothing for a name of another file's families.
std::optional<Family> FindFamily(std::string_view name) {
    static const CPropertyNameMap<Family> byName = [] {
        CPropertyNameMap<Family> map;
        auto add = [&](Family family, std::initializer_list<const char*> names) {
            for (const char* n : names)
                map.emplace(n, family);
        };
        add(Family::DamTag, {"Dam Tag"});
        add(Family::SireTag, {"Sire Tag"});
        add(Family::Sire, {"Sire Barn Name", "Sire Breed", "Sire NAAB Code"});
        add(Family::Dam, {"Dam Barn Name", "Dam Breed"});
        add(Family::Maternal,
            {"Maternal Granddam Other ID", "Maternal Grandsire Other ID", "Maternal Granddam Barn Name",
             "Maternal Grandsire Barn Name", "Dam Registration Number"});
        add(Family::SireRegistration, {"Sire Registration Number"});
        add(Family::Group, {"Group", "Group ID", "Group Number", "Simple Group Name"});
        add(Family::Premise, {"Premise ID"});
        add(Family::Ownership, {"Customer", "Customer ID", "Billing Profile", "Billing Profile ID"});
        return map;
    }();
    const auto* it = byName.find(name);
    // The explicit optional gives both arms of the conditional one common type.
    return it == byName.end() ? std::nullopt : std::optional<Family>(it->second);
}

// An identifier property's text ("%d" of a stored number); nothing for "xxx" or any other text.
// Filters are built from the number, never from the text.
std::optional<int> ReadID(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    // The whole text must be a number: "42" gives 42 and "-1" gives -1, while "xxx", "42a", an
    // empty text and a number too large for int give nothing. Callers that need a real animal
    // therefore still test for an ID above 0.
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

// The barn name and breed of an animal of the herd file; false when it has no row.
bool ReadAnimalBarnNameAndBreed(CHerdDocument* document, int animalID, std::string& barnName, std::string& breed) {
    const std::optional<CAnimalDetailsRow> row = ReadAnimalDetails(document, animalID);
    // Without a row the two output texts stay untouched, so callers pass them in empty and can
    // store them whatever the result.
    if (row) {
        barnName = row->BarnName;
        breed = row->BreedName; // the view joins the breed already
    }
    return row.has_value();
}

} // namespace

CAnimal::FamilyResult CAnimal::EvaluatePedigreeFamilies(std::string_view name, std::string& value,
                                                        const platform::DateTime& asOf) {
    const std::optional<Family> family = FindFamily(name);
    if (!family)
        return std::nullopt;
    CVantoraObjectList& objects = m_document->GetObjectList();
    // Maternal data and the sire's registration number are asked of the relatives as of today; the
    // parents' tags use the requested date instead.
    const platform::DateTime today = GetToday();

    const bool damTag = *family == Family::DamTag;
    if (damTag || *family == Family::SireTag) {
        value.clear();
        // Without a readable ID or a matching object the text stays empty, and that empty text is
        // cached like a found tag.
        if (const auto id = ReadID(Value(damTag ? "Dam ID" : "Sire ID", asOf)))
            if (CVantoraObject* parent = objects.FindByID(*id))
                value = parent->GetPropertyValue("Tag", asOf);
        CachePropertyValue(damTag ? "Dam Tag" : "Sire Tag", value);
        return true;
    }

    if (*family == Family::Sire) {
        std::string barnName, breed, naab;
        try {
            if (const auto sireID = ReadID(Value("Sire ID", asOf))) {
                ReadAnimalBarnNameAndBreed(m_document, *sireID, barnName, breed);
                // The test is on the barn name, not on whether a row was found, so a sire in the
                // herd file without a barn name is also looked up as semen. If a semen row exists,
                // its breed replaces the one read before, even with an empty text when the breed
                // has no name.
                if (barnName.empty()) {
                    if (const std::optional<CSemenRow> semen = ReadSemenRow(m_document, *sireID)) {
                        barnName = semen->BarnName;
                        naab = semen->NAABCode;
                        breed = ReadBreedName(m_document, semen->BreedID).value_or(std::string());
                    }
                }
            }
        } catch (CVTDBException& e) {
            // Nothing has been stored at this point, so a failed read leaves no half-filled sire
            // family in the cache.
            ReportFamilyFailure(name, e);
            return false;
        }
        // The three are stored together, empty ones included. The NAAB code stays empty when the
        // herd file already gave a barn name.
        CachePropertyValue("Sire Barn Name", barnName);
        CachePropertyValue("Sire Breed", breed);
        CachePropertyValue("Sire NAAB Code", naab);
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::Dam) {
        std::string barnName, breed;
        try {
            // A dam is looked up only among the animals; there is no semen step as for the sire.
            if (const auto damID = ReadID(Value("Dam ID", asOf)))
                ReadAnimalBarnNameAndBreed(m_document, *damID, barnName, breed);
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            return false;
        }
        CachePropertyValue("Dam Barn Name", barnName);
        CachePropertyValue("Dam Breed", breed);
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::Maternal) {
        PreStore({"Maternal Granddam Other ID", "Maternal Grandsire Other ID", "Maternal Granddam Barn Name",
                  "Maternal Grandsire Barn Name", "Dam Registration Number"});
        const auto damID = ReadID(Value("Dam ID", asOf));
        // An animal recorded as its own dam has no grandparents to show.
        if (damID && *damID > 0 && *damID != m_id) {
            if (auto* dam = objects.FindByID<CAnimal>(*damID)) {
                // The dam answers with her own parents' properties, which leads two generations
                // up: her "Dam Barn Name" is this animal's maternal granddam. If she is not found
                // as an animal, the texts stored in advance remain.
                CachePropertyValue("Maternal Granddam Other ID",
                                   dam->GetPropertyValue("Dam Other ID", today));
                CachePropertyValue("Maternal Granddam Barn Name",
                                   dam->GetPropertyValue("Dam Barn Name", today));
                CachePropertyValue("Maternal Grandsire Other ID",
                                   dam->GetPropertyValue("Sire Other ID", today));
                CachePropertyValue("Maternal Grandsire Barn Name",
                                   dam->GetPropertyValue("Sire Barn Name", today));
                CachePropertyValue("Dam Registration Number",
                                   dam->GetPropertyValue("Registration Number", today));
            }
        }
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::SireRegistration) {
        value.clear();
        // Stored empty first, so a sire that is unknown, has no usable ID or is the animal itself
        // still leaves a cached answer.
        CachePropertyValue("Sire Registration Number", value);
        const auto sireID = ReadID(Value("Sire ID", asOf));
        if (sireID && *sireID > 0 && *sireID != m_id) {
            CVantoraObject* sire = objects.FindByID(*sireID);
            // A sire may be an animal or a semen entry. The casts also give null for a null
            // pointer, so this one test covers a sire that was not found.
            if (dynamic_cast<CAnimal*>(sire) || dynamic_cast<CSemen*>(sire)) {
                value = sire->GetPropertyValue("Registration Number", today);
                CachePropertyValue("Sire Registration Number", value);
            }
        }
        return true;
    }

    if (*family == Family::Group) {
        int groupID = -1, groupNumber = -1;
        std::string path, simpleName;
        try {
            if (const std::optional<CAnimalGroupRow> row = ReadAnimalGroup(m_document, m_id)) {
                path = row->GroupName;
                groupID = row->GroupID;
                if (const CGroupInfo* info = m_document->FindGroupInfo(groupID))
                    groupNumber = info->GroupNumber;
            }
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            return false;
        }
        if (const CGroupInfo* group = m_document->FindGroupInfo(groupID)) {
            simpleName = group->GroupName;
            // The top of the tree never shows in the path; a damaged file may link groups in a circle.
            std::unordered_set<int> seen{group->GroupID};
            // Parents are put in front until one has no parent of its own. With Pen 3 under Barn A
            // under a top group, the path grows from "Pen 3" to "Barn A/Pen 3" and stops there.
            // The insert into the set fails on a group already met, which ends a circle.
            for (const CGroupInfo* parent = m_document->FindGroupInfo(group->ParentGroupID);
                 parent && parent->ParentGroupID != -1 && seen.insert(parent->GroupID).second;
                 parent = m_document->FindGroupInfo(parent->ParentGroupID))
                path = parent->GroupName + "/" + path;
        }
        CachePropertyValue("Group", path);
        CachePropertyValue("Simple Group Name", simpleName);
        // An animal without a group row gets the text "-1" here, while its group number becomes
        // the no-value text. ReadID would accept that "-1" as a number.
        CachePropertyValue("Group ID", std::to_string(groupID));
        CachePropertyValue("Group Number", groupNumber == -1 || groupNumber == kNullLong
                                               ? std::string(kNoWhole)
                                               : std::to_string(groupNumber));
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::Premise) {
        int groupID = -1;
        try {
            if (const std::optional<CAnimalGroupRow> row = ReadAnimalGroup(m_document, m_id))
                groupID = row->GroupID;
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            return false;
        }
        // An animal without a group row is looked up with group -1, so the document's answer for
        // -1 is what shows.
        value = m_document->GetGroupPremiseID(groupID);
        CachePropertyValue("Premise ID", value);
        return true;
    }

    if (*family == Family::Ownership) {
        // Stored before the reads, so each member without a reference or a name row keeps its
        // no-value text.
        PreStore({"Customer", "Customer ID", "Billing Profile", "Billing Profile ID"});
        try {
            const std::optional<CAnimalDetailsRow> details = ReadAnimalDetails(m_document, m_id);
            const int customerID = details ? details->CustomerID : -1;
            const int profileID = details ? details->BillingProfileID : -1;
            // The names come from the billing tables themselves, which hold what the billing
            // objects of the herd show.
            if (!IsNoReference(customerID)) {
                // The ID is stored before the name is read. A customer ID with no row in the
                // billing table therefore shows the ID beside a customer without a value; the
                // profile below works the same way.
                CachePropertyValue("Customer ID", std::to_string(customerID));
                if (const std::optional<std::string> customer = ReadCustomerName(m_document, customerID))
                    CachePropertyValue("Customer", *customer);
            }
            if (!IsNoReference(profileID)) {
                CachePropertyValue("Billing Profile ID", std::to_string(profileID));
                if (const std::optional<std::string> profile = ReadBillingProfileName(m_document, profileID))
                    CachePropertyValue("Billing Profile", *profile);
            }
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            return false;
        }
        return ReadBack(name, value, asOf);
    }

    // Each family above returns by itself. A new Family value without a branch would end here and
    // look like a foreign name.
    return std::nullopt;
}
