#pragma once
// A cow herd whose animals have the breeding and calving histories that the breeding, calving,
// reproduction and lactation properties are read from. Animal status bits are seeded into the
// "Status" value where a case needs them (the value the animal's events give on that date).
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vttest {

// The animals of the herd.
enum BreedingHerdAnimal {
    kDaisy = 1,  // a whole cycle: heifer breeding, calving, heat, breedings, negative and positive checks,
                 // dry-off, calving
    kBella = 2,  // a heifer bred twice, confirmed pregnant; never calved
    kRosa = 3,   // bought in after two lactations elsewhere; no events
    kClover = 4, // dry, due date passing
    kDot = 5,    // left the herd; calved once without a breeding on record
    kDuke = 6,   // a bull
    kEve = 7,    // embryo-transfer recipient
    kFern = 8,   // negative check after the breeding, then confirmed pregnant
    kGina = 9,   // open abortion
    kHana = 10,  // new-lactation abortions around a calving
    kIris = 11,  // BST, no planned dry-off
    kJill = 12,  // BST, dry-off planned 10 days after the as-of date
    kKate = 13,  // BST stopped
    kJade = 14,  // bred to the herd's bull by barn name
    kKiki = 15,  // bred to a sire recorded by registration only
    kLola = 16,  // bred to an unknown sire, then to semen, then by registration
    kMia = 17,   // BST, dry-off planned months away
    kNora = 18,  // BST before the calving only
    kOpal = 19,  // dried off 60 days before today
};

inline constexpr unsigned kFreshOpen = kStatusFresh | kStatusOpen;
inline constexpr unsigned kFreshBred = kStatusFresh | kStatusBred;
inline constexpr unsigned kFreshPregnant = kStatusFresh | kStatusConfirmedPG;
inline constexpr unsigned kDryPregnant = kStatusDry | kStatusConfirmedPG;

struct HerdEvent {
    int id;
    int animal;
    std::string date; // YYYYMMDD
    int type;
    bool reminder = false;
    const char* sireBarnName = nullptr;
    const char* sireRegistration = nullptr;
};

inline std::string BreedingHerdSql() {
    struct AnimalRow {
        int id;
        const char* name;
        const char* sex;
        const char* birthday;
        int previousLactations;
        const char* exitDate;
    };
    const AnimalRow animals[] = {
        {kDaisy, "Daisy", "F", "20190310", 0, nullptr}, {kBella, "Bella", "F", "20220115", 0, nullptr},
        {kRosa, "Rosa", "F", "20180201", 2, nullptr},   {kClover, "Clover", "F", "20190501", 0, nullptr},
        {kDot, "Dot", "F", "20190501", 0, "20220801"},  {kDuke, "Duke", "M", "20180101", 0, nullptr},
        {kEve, "Eve", "F", "20190601", 0, nullptr},     {kFern, "Fern", "F", "20190601", 0, nullptr},
        {kGina, "Gina", "F", "20190601", 0, nullptr},   {kHana, "Hana", "F", "20190101", 0, nullptr},
        {kIris, "Iris", "F", "20190601", 0, nullptr},   {kJill, "Jill", "F", "20190601", 0, nullptr},
        {kKate, "Kate", "F", "20190601", 0, nullptr},   {kJade, "Jade", "F", "20190601", 0, nullptr},
        {kKiki, "Kiki", "F", "20190601", 0, nullptr},   {kLola, "Lola", "F", "20190601", 0, nullptr},
        {kMia, "Mia", "F", "20190601", 0, nullptr},     {kNora, "Nora", "F", "20190601", 0, nullptr},
        {kOpal, "Opal", "F", "20190601", 0, nullptr},
    };
    const platform::DateTime today = platform::DateTime::Today();
    auto daysAgo = [&](int days) { return today.AddDays(-days).ToDBString().substr(0, 8); };
    const std::vector<HerdEvent> events = {
        {101, kDaisy, "20200720", kBreeding, false, "Atlas"},
        {102, kDaisy, "20200901", kConfirmedPregnant},
        {103, kDaisy, "20210426", kCalving},
        {104, kDaisy, "20210601", kHeat},
        {105, kDaisy, "20210622", kBreeding, false, "Atlas"},
        {106, kDaisy, "20210725", kNegativePregnancy},
        {107, kDaisy, "20210802", kBreeding, false, "Bolt", "HO999"},
        {108, kDaisy, "20210910", kConfirmedPregnant},
        {109, kDaisy, "20220315", kDryOff},
        {110, kDaisy, "20220509", kCalving},
        {111, kDaisy, "20220620", kBreeding, true}, // a reminder: nothing happened
        {201, kBella, "20230401", kBreeding},
        {202, kBella, "20230422", kBreeding},
        {203, kBella, "20230601", kConfirmedPregnant},
        {401, kClover, "20220110", kCalving},
        {402, kClover, "20220401", kBreeding},
        {403, kClover, "20220515", kConfirmedPregnant},
        {404, kClover, "20221120", kDryOff},
        {501, kDot, "20210201", kCalving},
        {502, kDot, "20210420", kBreeding},
        {503, kDot, "20210601", kConfirmedPregnant},
        {504, kDot, "20211201", kDryOff},
        {505, kDot, "20220201", kCalving},
        {701, kEve, "20220110", kCalving},
        {702, kEve, "20220310", kBreeding},
        {703, kEve, "20220401", kEmbryoTransfer},
        {704, kEve, "20220510", kConfirmedPregnant},
        {801, kFern, "20220110", kCalving},
        {802, kFern, "20220301", kBreeding},
        {803, kFern, "20220401", kNegativePregnancy},
        {804, kFern, "20220501", kConfirmedPregnant},
        {901, kGina, "20220110", kCalving},
        {902, kGina, "20220301", kBreeding},
        {903, kGina, "20220410", kConfirmedPregnant},
        {904, kGina, "20220501", kAbortionOpen},
        {1001, kHana, "20200401", kBreeding},
        {1002, kHana, "20200515", kConfirmedPregnant},
        {1003, kHana, "20200901", kAbortionNewLactation},
        {1004, kHana, "20201101", kBreeding},
        {1005, kHana, "20201215", kConfirmedPregnant},
        {1006, kHana, "20210601", kDryOff},
        {1007, kHana, "20210801", kCalving},
        {1008, kHana, "20211001", kBreeding},
        {1009, kHana, "20211115", kConfirmedPregnant},
        {1010, kHana, "20220501", kDryOff},
        {1011, kHana, "20220701", kAbortionNewLactation},
        {1101, kIris, "20220110", kCalving},
        {1102, kIris, "20220301", kBSTInjection},
        {1201, kJill, "20220110", kCalving},
        {1202, kJill, "20220301", kBSTInjection},
        {1203, kJill, "20220318", kDryOff, true},
        {1301, kKate, "20220110", kCalving},
        {1302, kKate, "20220215", kBSTInjection},
        {1303, kKate, "20220305", kNoBST},
        {1401, kJade, "20220301", kBreeding, false, "duke"},
        {1501, kKiki, "20220301", kBreeding, false, nullptr, "HO555"},
        {1601, kLola, "20220201", kBreeding, false, "Rex"},
        {1602, kLola, "20220301", kBreeding, false, "Atlas"},
        {1603, kLola, "20220401", kBreeding, false, nullptr, "HO777"},
        {1701, kMia, "20220110", kCalving},
        {1702, kMia, "20220301", kBSTInjection},
        {1703, kMia, "20220601", kDryOff, true},
        {1801, kNora, "20211201", kBSTInjection},
        {1802, kNora, "20220110", kCalving},
        {1901, kOpal, daysAgo(200), kCalving},
        {1902, kOpal, daysAgo(60), kDryOff},
    };
    // One transaction: one write of the file instead of one per row.
    std::string sql = "BEGIN;\nINSERT INTO Semen (SemenID, BarnName, RegistrationNumber, NAABCode) "
                      "VALUES (5000001, 'Atlas', 'HO840001', '7HO1234');\n";
    for (const AnimalRow& a : animals) {
        sql +=
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, PreviousLactations, DoNotBreed, "
            "ExitDate) VALUES (" +
            std::to_string(a.id) + ", '" + a.name + "', 4, '" + a.sex + "', " + a.birthday + "000000, " +
            std::to_string(a.previousLactations) + ", 0, " +
            (a.exitDate ? std::string(a.exitDate) + "000000" : std::string("NULL")) + ");\n";
    }
    for (const HerdEvent& e : events) {
        const std::string id = std::to_string(e.id);
        sql += "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (" + id +
               ", " + std::to_string(e.animal) + ", " + e.date + "000000, " + (e.reminder ? "1" : "0") +
               ", " + std::to_string(e.type) + ");\n";
        if (e.sireBarnName)
            sql += "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES (" + id + ", 1, '" +
                   e.sireBarnName + "');\n";
        if (e.sireRegistration)
            sql += "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES (" + id + ", 3, '" +
                   e.sireRegistration + "');\n";
    }
    return sql + "COMMIT;\n";
}

// One as-of date of one animal: its status that day and the values expected.
struct ValueCase {
    platform::DateTime asOf;
    unsigned status;
    std::vector<std::pair<const char*, const char*>> values;
};

class BreedingHerdTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = MakeHerdFile(folder, "herd.hrdx", BreedingHerdSql());
        doc = std::make_unique<TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000001, doc.get()));
    }
    CAnimal* Animal(int id) { return doc->GetObjectList().FindByID<CAnimal>(id); }
    // The animal's status on the date, as its events give it.
    void SeedStatus(int id, const platform::DateTime& asOf, unsigned status) {
        Animal(id)->SetAsOfDate(asOf);
        Animal(id)->CachePropertyValue("Status", std::to_string(status));
    }
    std::string Value(int id, std::string_view name, const platform::DateTime& asOf) {
        return Animal(id)->GetPropertyValue(name, asOf);
    }

    void ExpectValues(int id, const std::vector<ValueCase>& cases) {
        for (const ValueCase& c : cases) {
            SeedStatus(id, c.asOf, c.status);
            for (const auto& [name, expected] : c.values)
                EXPECT_EQ(Value(id, name, c.asOf), expected) << name << " as of " << c.asOf.ToIsoString();
        }
    }

    TempFolder folder;
    std::string path;
    std::unique_ptr<TestHerdDocument> doc;
};

} // namespace vttest
