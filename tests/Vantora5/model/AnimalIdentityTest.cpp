// The animal's own record: the fields of its row, breed, purpose, reasons, neutered, culled, in herd
// and ages, on the animals a farm has.
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// 1 a bred heifer with every field filled; 2 a cow bought in and sold; 3 a steer; 4 an animal with
// no dates at all; 5 a calf born after the dates asked about; 6, 7 purposes and an unknown reason; 8
// an animal known only by the day it left.
const char* const kAnimalsSql = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, RegisteredName, Tag, RegistrationNumber, OtherID,
        Notes, Birthday, BreedID, SireID, DamID, DateAcquired, HowAcquired, Sex, PreviousLactations, LeftTatoo,
        RightTatoo, Color, Markings, WeaningDate, NeuteringDate, ExitDate, ExitReason, ExitNotes,
        PictureFileName, OtherSireID, OtherDamID, DoNotBreed, PurposeCode, USAIN, MonitorTag, ParlorNumber)
    VALUES
        (1, 'Bessie', 101, 'Valley Bessie ET', 'T-1', 'HO840003001', 'O-1', 'calm', 20210315000000, 4, 5000001,
         2, NULL, 2, 'F', NULL, 'L1', 'R1', 'Black', 'star', 20210601000000, NULL, NULL, NULL, '',
         'bessie.jpg', 'S-OTHER', 'D-OTHER', 1, 1, '840003001', 'M7', 12),
        (2, 'Rosie', NULL, '', 'T-2', 'HO-ROSIE', '', '', 20180110000000, 8, NULL, NULL, 20180501000000, 1,
         'F', 2, '', '', '', '', NULL, NULL, 20240301000000, 6, 'sold', '', '', '', 0, 99, '', '', NULL),
        (3, 'Duke', 7, '', '', '', '', '', 20220601000000, 5, NULL, NULL, NULL, NULL, 'M', NULL, '', '', '',
         '', NULL, 20230101000000, NULL, NULL, '', '', '', '', 0, 2, '', '', NULL),
        (4, 'Ghost', NULL, '', '', '', '', '', NULL, 4, NULL, NULL, NULL, 11, 'F', NULL, '', '', '', '', NULL,
         NULL, NULL, 15, '', '', '', '', 0, 5, '', '', NULL),
        (5, 'Newborn', NULL, '', '', '', '', '', 20250101000000, 4, NULL, NULL, NULL, NULL, 'F', NULL, '', '',
         '', '', NULL, NULL, NULL, NULL, '', '', '', '', 0, NULL, '', '', NULL),
        (6, 'Sixer', NULL, '', '', '', '', '', 20200101000000, 4, NULL, NULL, NULL, NULL, 'F', 1, '', '', '',
         '', NULL, NULL, 20230101000000, 77, '', '', '', '', 0, 3, '', '', NULL),
        (7, 'Seven', NULL, '', '', '', '', '', 20200101000000, 4, NULL, NULL, NULL, NULL, 'F', 0, '', '', '',
         '', NULL, NULL, NULL, NULL, '', '', '', '', 0, 4, '', '', NULL),
        (8, 'Gone', NULL, '', '', '', '', '', NULL, 4, NULL, NULL, NULL, NULL, 'F', 0, '', '', '', '', NULL,
         NULL, 20240101000000, 6, '', '', '', '', 0, NULL, '', '', NULL);
)sql";

const DateTime kAsOf(2024, 5, 15);

class AnimalIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kAnimalsSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        // Animals with an empty cache, so that every value comes from the evaluation.
        for (int id = 1; id <= 8; ++id)
            doc->GetObjectList().AddObject(std::make_unique<CAnimal>(id, doc.get()));
    }
    CAnimal& Animal(int id) { return *doc->GetObjectList().FindByID<CAnimal>(id); }
    std::string Value(int id, const char* name, const DateTime& asOf = kAsOf) {
        return Animal(id).GetPropertyValue(name, asOf);
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

struct Case {
    int animal;
    const char* name;
    const char* text;
};

} // namespace

TEST_F(AnimalIdentity, EveryFieldOfTheRow) {
    const Case cases[] = {
        {1, "Barn Name", "Bessie"},
        {1, "Number", "Bessie"},
        {1, "USAIN", "840003001"},
        {1, "RFID", "840003001"},
        {1, "Computer Number", "101"},
        {1, "Parlor Number", "12"},
        {1, "Registered Name", "Valley Bessie ET"},
        {1, "Tag", "T-1"},
        {1, "Monitor Tag", "M7"},
        {1, "Registration Number", "HO840003001"},
        {1, "Other ID", "O-1"},
        {1, "Dam Other ID", "D-OTHER"},
        {1, "Sire Other ID", "S-OTHER"},
        {1, "Notes", "calm"},
        {1, "Birthday", "Mar 15, 2021"},
        {1, "Do Not Breed", "Yes"},
        {1, "Gender", "F"},
        {1, "Previous Lactations", "0"}, // not recorded: none, as the herd's load reads it
        {1, "Breed ID", "4"},
        {1, "Sire ID", "5000001"},
        {1, "Dam ID", "2"},
        {1, "Date Neutered", "zzz"},
        {1, "Date Culled Internal", "zzz"},
        {1, "Reason Culled ID", "xxx"},
        {1, "Purpose", "Milk Production"},
        {1, "Purpose Code", "1"},
        {1, "Reason Entered Herd ID", "2"},
        {1, "Date Entered Herd", "zzz"},
        {1, "Cull Notes", ""},
        {1, "Left Tatoo/Brand", "L1"},
        {1, "Right Tatoo/Brand", "R1"},
        {1, "Color", "Black"},
        {1, "Distinguishing Marks", "star"},
        {1, "Picture File Name", "bessie.jpg"},
        {1, "Weaning Date", "Jun 1, 2021"},
        {2, "Computer Number", "xxx"},
        {2, "Parlor Number", "xxx"},
        {2, "Do Not Breed", "No"},
        {2, "Previous Lactations", "2"},
        {2, "Sire ID", "xxx"},
        {2, "Dam ID", "xxx"},
        {2, "Date Entered Herd", "May 1, 2018"},
        {2, "Date Culled Internal", "Mar 1, 2024"},
        {2, "Reason Culled ID", "6"},
        {2, "Cull Notes", "sold"},
        {2, "Weaning Date", "zzz"},
        {2, "Purpose", "Other"},
        {2, "Purpose Code", "99"},
        {3, "Gender", "M"},
        {3, "Date Neutered", "Jan 1, 2023"},
        {3, "Reason Entered Herd ID", "xxx"},
        {3, "Purpose", "Meat"},
        {4, "Birthday", "zzz"},
        {4, "Purpose", ""},
        {4, "Purpose Code", "5"},
        {5, "Purpose", ""},
        {5, "Purpose Code", "xxx"},
        {6, "Purpose", "Heifer for Customer"},
        {7, "Purpose", "Reproduction"},
        {7, "Previous Lactations", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnimalIdentity, OneReadOfTheRowServesEveryMemberWhateverTheSpelling) {
    vttest::StatementLog log;
    log.Attach(doc->GetDatabase()->GetHandle());
    EXPECT_EQ(Value(1, "notes"), "calm");
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("FROM [Animal] WHERE AnimalID = ?"), std::string::npos) << log.texts[0];
    EXPECT_EQ(Value(1, "TAG"), "T-1");
    EXPECT_EQ(Value(1, "Weaning Date"), "Jun 1, 2021");
    EXPECT_EQ(Value(1, "rfid"), "840003001");
    EXPECT_EQ(log.texts.size(), 1u);
}

TEST_F(AnimalIdentity, SeededValuesOfTheLoadEqualTheEvaluatedOnes) {
    vttest::TestHerdDocument loaded(path);
    loaded.LoadAnimals();
    const char* names[] = {"Barn Name",
                           "USAIN",
                           "RFID",
                           "Number",
                           "Tag",
                           "Computer Number",
                           "Birthday",
                           "Gender",
                           "Breed ID",
                           "Do Not Breed",
                           "Previous Lactations",
                           "Date Culled Internal",
                           "Date Entered Herd",
                           "Registration Number"};
    for (int id = 1; id <= 7; ++id) {
        CAnimal& animal = *loaded.GetObjectList().FindByID<CAnimal>(id);
        std::vector<std::string> seeded;
        for (const char* name : names)
            seeded.push_back(animal.GetPropertyValue(name, kAsOf));
        animal.ClearPropertyCache();
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(animal.GetPropertyValue(names[i], kAsOf), seeded[i]) << id << " " << names[i];
    }
}

TEST_F(AnimalIdentity, BreedNeuteredCulledAndInHerd) {
    const DateTime beforeCulling(2024, 1, 1), beforeEntry(2018, 3, 1), beforeNeutering(2022, 12, 1);
    const struct {
        int animal;
        const char* name;
        DateTime asOf;
        const char* text;
    } cases[] = {
        {1, "Breed", kAsOf, "Holstein"},
        {2, "Breed", kAsOf, "Brown Swiss"},
        {1, "Neutered", kAsOf, "No"},
        {1, "Culled", kAsOf, "No"},
        {1, "Date Left Herd", kAsOf, "zzz"},
        {1, "In Herd", kAsOf, "Yes"}, // no entry date: the birthday counts
        {1, "Age Left Herd", kAsOf, "xxx"},
        {2, "Culled", kAsOf, "Yes"},
        {2, "Date Left Herd", kAsOf, "Mar 1, 2024"},
        {2, "In Herd", kAsOf, "No"},
        {2, "Age Left Herd", kAsOf, "73"},
        // Sold after the date asked about: still in the herd then, the age at leaving known already.
        {2, "Culled", beforeCulling, "No"},
        {2, "Date Left Herd", beforeCulling, "zzz"},
        {2, "In Herd", beforeCulling, "Yes"},
        {2, "Age Left Herd", beforeCulling, "73"},
        // Born before, bought later: the entry date decides.
        {2, "In Herd", beforeEntry, "No"},
        {2, "Culled", DateTime(2024, 3, 1), "Yes"}, // the culling day itself
        {3, "Neutered", kAsOf, "Yes"},
        {3, "Neutered", beforeNeutering, "No"},
        {3, "Neutered", DateTime(2023, 1, 1), "Yes"},
        {4, "In Herd", kAsOf, "Yes"}, // neither entry date nor birthday
        {4, "Age Left Herd", kAsOf, "xxx"},
        {5, "In Herd", kAsOf, "No"}, // born after the date
        {5, "Age (Days)", kAsOf, "xxx"},
        {5, "Age", kAsOf, "xxx"},
        {5, "Age (Yrs/Mos)", kAsOf, ""},
        {6, "Age Left Herd", kAsOf, "36"},
        {8, "In Herd", kAsOf, "No"}, // only an exit date: out of the herd
        {8, "In Herd", beforeEntry, "Yes"},
    };
    for (const auto& c : cases) {
        Animal(c.animal).ClearPropertyCache();
        EXPECT_EQ(Value(c.animal, c.name, c.asOf), c.text)
            << c.animal << " " << c.name << " " << c.asOf.ToIsoString();
    }
}

TEST_F(AnimalIdentity, AgesInMonthsYearsAndDays) {
    const struct {
        DateTime asOf;
        const char* months;
        const char* yearsAndMonths;
        const char* days;
    } cases[] = {
        {DateTime(2021, 8, 20), "5", "0 yrs/5 mos", "158"},
        {DateTime(2022, 3, 15), "12", "1 yr/0 mos", "365"},
        {DateTime(2022, 4, 15), "13", "1 yr/1 mo", "396"},
        {DateTime(2023, 5, 15), "26", "2 yrs/2 mos", "791"},
        {kAsOf, "38", "3 yrs/2 mos", "1157"},
        {DateTime(2021, 3, 15), "0", "0 yrs/0 mos", "0"},
        {DateTime(2021, 3, 14), "xxx", "", "xxx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value(1, "Age (Yrs/Mos)", c.asOf), c.yearsAndMonths) << c.asOf.ToIsoString();
        EXPECT_EQ(Value(1, "Age", c.asOf), c.months) << c.asOf.ToIsoString();
        EXPECT_EQ(Value(1, "age (days)", c.asOf), c.days) << c.asOf.ToIsoString();
    }
}

TEST_F(AnimalIdentity, WithoutABirthdayTheAgesHaveNoValue) {
    for (const char* name : {"Age", "Age (Yrs/Mos)", "Age (Days)"}) {
        std::string value = "?";
        EXPECT_FALSE(Animal(4).EvaluateProperty(name, value, kAsOf)) << name;
        EXPECT_EQ(value, "") << name;
        EXPECT_EQ(Value(4, name), "") << name;
        EXPECT_FALSE(Animal(4).InvalidateCachedValue(name)) << name << " was cached";
    }
}

TEST_F(AnimalIdentity, ReasonsNameTheirCodeOrNone) {
    const Case cases[] = {
        {1, "Reason Entered Herd", "Born Into Herd"},
        {1, "Reason Left Herd", "(none)"}, // no code
        {2, "Reason Entered Herd", "Purchased"},
        {2, "Reason Left Herd", "Sold at Auction"},
        {3, "Reason Entered Herd", "(none)"},
        {4, "Reason Entered Herd", "(none)"}, // a reserved code
        {4, "Reason Left Herd", "(none)"},
        {6, "Reason Left Herd", "(none)"}, // a code without a row
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
}

TEST_F(AnimalIdentity, SemenFieldsAreEmptyForAnAnimal) {
    EXPECT_EQ(Value(1, "Stud Number"), "");
    EXPECT_EQ(Value(1, "NAAB Code"), "");
}

TEST_F(AnimalIdentity, AnAnimalWithoutARowHasNoValues) {
    doc->GetObjectList().AddObject(std::make_unique<CAnimal>(40, doc.get()));
    vttest::StatementLog log;
    log.Attach(doc->GetDatabase()->GetHandle());
    std::string value = "?";
    EXPECT_FALSE(Animal(40).EvaluateProperty("Tag", value, kAsOf));
    EXPECT_EQ(value, "");
    EXPECT_EQ(log.texts.size(), 1u); // the read-back does not evaluate again
    EXPECT_EQ(Value(40, "Breed"), "");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnimalIdentity, ANameOutsideTheTableIsRefusedAndNotCached) {
    std::string value = "?";
    EXPECT_FALSE(Animal(1).EvaluateProperty("Hair Length", value, kAsOf));
    EXPECT_EQ(value, "");
    EXPECT_EQ(Value(1, "Hair Length"), "");
    EXPECT_FALSE(Animal(1).InvalidateCachedValue("Hair Length"));
}

TEST_F(AnimalIdentity, ADatabaseFailureIsReportedAndNotCached) {
    // The table is away for a moment (the views stay as they are).
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON; ALTER TABLE Animal RENAME TO AnimalGone");
    EXPECT_EQ(Value(1, "Tag"), "");
    EXPECT_EQ(Value(1, "Tag"), "");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text.rfind("Unable to compute property Tag for animal 1:\n", 0), 0u)
        << messages.messages[0].text;
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE AnimalGone RENAME TO Animal");
    EXPECT_EQ(Value(1, "Tag"), "T-1");
}

TEST_F(AnimalIdentity, TextsOfTheInterfaceLanguage) {
    const std::string translations = folder.Path("TranslationDB.langdb");
    vttest::WriteResourceFile(387, "DB", translations);
    CTranslationMap map;
    ASSERT_TRUE(map.Open(translations, nullptr));
    SetTranslationMap(&map);
    SetInterfaceLanguage(kSpanish);
    ResetMonthNames();
    const Case cases[] = {
        {1, "Gender", "H"},
        {1, "Do Not Breed", "Sí"},
        {1, "Purpose", "Producción de leche"},
        {1, "Birthday", "15 mar 2021"},
        {1, "Age (Yrs/Mos)", "3 años/2 meses"},
        {1, "Reason Left Herd", "(ninguno)"},
        {1, "In Herd", "Sí"},
        {2, "Culled", "Sí"},
        {3, "Age (Yrs/Mos)", "1 año/11 meses"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
    SetTranslationMap(nullptr);
    SetInterfaceLanguage(kEnglish);
    ResetMonthNames();
}
