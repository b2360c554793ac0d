#pragma once
// A fixture herd for the milk-recording, production and cost properties of animals: the English cow
// template plus the test's own animals, events, tests and lactation rows.
#include "model/Animal.h"
#include "model/Formatting.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace vttest {

class ProductionHerd : public ::testing::Test {
protected:
    // The herd: the template plus `sql`, its animals created as the program's load does.
    void MakeHerd(std::string_view sql) {
        path = MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<TestHerdDocument>(path);
        doc->LoadAnimals();
    }
    CAnimal& Animal(int id) {
        CAnimal* a = doc->GetObjectList().FindByID<CAnimal>(id);
        EXPECT_NE(a, nullptr) << "animal " << id;
        return *a;
    }
    // Values other families give (their own tests cover how), as of `asOf`.
    static void Seed(CAnimal& a, const platform::DateTime& asOf,
                     const std::map<std::string, std::string>& values) {
        a.SetAsOfDate(asOf);
        for (const auto& [name, value] : values)
            a.CachePropertyValue(name, value);
    }
    static std::string Date(int y, int m, int d) { return FormatDisplayDate(platform::DateTime(y, m, d)); }

    TempFolder folder;
    std::string path;
    std::unique_ptr<TestHerdDocument> doc;
    MessageRecorder messages;
};

} // namespace vttest
