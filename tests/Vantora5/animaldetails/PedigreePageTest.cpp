// The pedigree and progeny pages and the options they are written with.
#include "animaldetails/PedigreePage.h"

#include "../document/VantoraDocTestSupport.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "reports/VTWebPage.h"

#include <gtest/gtest.h>

namespace {

// Bella: sired by the semen Goldwyn (whose own sire is only an outside ID), dam Daisy. Daisy: sired
// by the bull Max, her dam an outside ID. Old: Daisy's culled daughter, dam of Tiny.
const char* const kHerd = R"sql(
    INSERT INTO Semen (SemenID, BarnName, RegisteredName, BreedID, OtherSireID, Inactive)
        VALUES (5000001, 'Gold', 'Goldwyn Regal', 4, 'SS-1', 0);
    INSERT INTO Animal (AnimalID, BarnName, RegisteredName, BreedID, Sex, DoNotBreed, SireID, DamID, OtherDamID,
                        Birthday, ExitDate) VALUES
        (1, 'Bella', '', 4, 'F', 0, 5000001, 2, '', 20200301000000, NULL),
        (2, 'Daisy', 'Daisy & Co', 4, 'F', 0, 6, NULL, 'D-77', 20170301000000, NULL),
        (6, 'Max', 'Max of Hill', 4, 'M', 0, NULL, NULL, '', NULL, NULL),
        (7, 'Old', '', 4, 'F', 0, NULL, 2, '', NULL, 20230101000000),
        (8, 'Tiny', '', 4, 'F', 0, NULL, 7, '', NULL, NULL);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (6, 58), (8, 58);
)sql";

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The targets of the page's links, in order.
std::vector<std::string> Links(const std::string& html) {
    std::vector<std::string> links;
    const std::string mark = "<a href=\"";
    for (size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1)) {
        const size_t start = at + mark.size();
        links.push_back(html.substr(start, html.find('"', start) - start));
    }
    return links;
}

class PedigreePageTest : public vttest::DocumentTestBase {
protected:
    void SetUp() override {
        doc = std::make_unique<CVantoraDoc>(&host);
        ASSERT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd)));
    }
    std::string Page(int animalID, bool progeny, const PedigreeOptions& options) {
        CPedigreePage writer(*doc, options, progeny);
        writer.SetGenderPictures("/pics/Female.svg", "/pics/Male.svg");
        CVTWebPage page;
        const std::string path = folder.Path("ped.htm");
        EXPECT_TRUE(page.Open(path));
        writer.Write(page, *doc->GetObjectList().FindByID(animalID), "<p>HEADER</p>");
        page.Close();
        return vttest::FileBytes(path);
    }
    static PedigreeOptions Options(int generations, bool omitCulled = false) {
        PedigreeOptions o;
        o.generations = generations;
        o.omitCulled = omitCulled;
        o.animalProperties = {"Birthday"};
        o.damProperties = {"Birthday", "Not A Property"};
        o.sireProperties = {"Barn Name"};
        return o;
    }
    std::unique_ptr<CVantoraDoc> doc;
};

} // namespace

// One generation: the heading "I" and the two parent cells, one row each, nothing further out.
TEST_F(PedigreePageTest, OneGeneration) {
    const std::string html = Page(1, false, Options(1));
    EXPECT_NE(html.find("<title>Pedigree for Bella</title>"), std::string::npos);
    EXPECT_NE(html.find("<p>HEADER</p>"), std::string::npos);
    EXPECT_NE(html.find("Pedigree for Bella</b>"), std::string::npos);
    const std::string table = html.substr(html.find("bgcolor=\"#EEFFEE\""));
    EXPECT_EQ(Count(table, "width=\"100%\" colspan=\"2\" rowspan=\"1\""), 3);
    EXPECT_NE(table.find("<b>I</b>"), std::string::npos);
    EXPECT_EQ(table.find("<b>II</b>"), std::string::npos);
    EXPECT_EQ(Links(table), (std::vector<std::string>{"5000001", "2"}));
    EXPECT_NE(table.find("<img src=\"file:///pics/Male.svg\"><a href=\"5000001\">Goldwyn Regal</a>"),
              std::string::npos);
    EXPECT_NE(table.find("<img src=\"file:///pics/Female.svg\"><a href=\"2\">Daisy &amp; Co</a>"),
              std::string::npos);
    // Daisy's birthday below her name; the unknown property shows nothing; the semen's barn name.
    EXPECT_EQ(Count(table, "<b>Birthday&nbsp;</b>"), 1);
    EXPECT_EQ(Count(table, "Not A Property"), 0);
    EXPECT_NE(table.find("<b>Barn Name&nbsp;</b>"), std::string::npos);
    EXPECT_EQ(table.find("Max"), std::string::npos);

    // A semen record (the explorer's semen list) has its own pedigree and progeny.
    const std::string semen = Page(5000001, false, Options(1));
    EXPECT_NE(semen.find("Pedigree for Goldwyn Regal</b>"), std::string::npos);
    EXPECT_NE(semen.find("<img src=\"file:///pics/Male.svg\">SS-1"), std::string::npos);
    const std::string daughters = Page(5000001, true, Options(4));
    EXPECT_EQ(Links(daughters.substr(daughters.find("bgcolor=\"#FFEEEE\""))),
              (std::vector<std::string>{"5000001", "1"}));
}

// Four generations: the bracket keeps its full shape (2 + 4 + 8 + 16 cells) whatever is known; the
// semen record answers for its own parents and outside IDs show without a link.
TEST_F(PedigreePageTest, FourGenerations) {
    const std::string html = Page(1, false, Options(4));
    const std::string table = html.substr(html.find("bgcolor=\"#EEFFEE\""));
    EXPECT_EQ(Count(table, "colspan=\"2\" rowspan=\"8\""), 2);
    EXPECT_EQ(Count(table, "colspan=\"2\" rowspan=\"4\""), 4);
    EXPECT_EQ(Count(table, "colspan=\"2\" rowspan=\"2\""), 8);
    EXPECT_EQ(Count(table, "width=\"25%\" colspan=\"2\" rowspan=\"1\""), 4 + 16);
    for (const char* numeral : {"<b>I</b>", "<b>II</b>", "<b>III</b>", "<b>IV</b>"})
        EXPECT_EQ(Count(table, numeral), 1) << numeral;
    EXPECT_EQ(Links(table), (std::vector<std::string>{"5000001", "2", "6"}));
    EXPECT_NE(table.find("<img src=\"file:///pics/Male.svg\">SS-1"), std::string::npos);
    EXPECT_NE(table.find("<img src=\"file:///pics/Female.svg\">D-77"), std::string::npos);
    EXPECT_NE(table.find("<a href=\"6\">Max of Hill</a>"), std::string::npos);
    // The heading, sixteen rows of the bracket, and the property rows of Gold, Daisy and Max.
    EXPECT_EQ(Count(table, "<tr"), 1 + 16 + 3);
}

// Progeny: offspring in herd order, indented per generation; a culled daughter and her offspring
// are left out when asked, and a culled animal itself then gives an empty table.
TEST_F(PedigreePageTest, ProgenyLeavesOutCulledWhenAsked) {
    const std::string all = Page(2, true, Options(4));
    EXPECT_NE(all.find("<title>Progeny for Daisy &amp; Co</title>"), std::string::npos);
    const std::string table = all.substr(all.find("bgcolor=\"#FFEEEE\""));
    EXPECT_EQ(Links(table), (std::vector<std::string>{"2", "1", "7", "8"}));
    // One indent cell per depth: Daisy 1, Bella 2, Old 2, Tiny 3.
    EXPECT_EQ(Count(table, "style=\"border-right-style: solid\""), 8);
    // Daisy and Bella show their birthdays; Old and Tiny have none and are underlined instead.
    EXPECT_EQ(Count(table, "\nBirthday:&nbsp;"), 2);
    EXPECT_EQ(Count(table, "border-bottom-style: solid"), 2);
    EXPECT_NE(
        table.find(
            "<img src=\"file:///pics/Female.svg\" width=\"20\" height=\"20\">&nbsp;<a href=\"1\">Bella</a>"),
        std::string::npos);

    EXPECT_EQ(Links(Page(2, true, Options(4, true))), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(Links(Page(2, true, Options(1))), (std::vector<std::string>{"2", "1", "7"}));
    const std::string culled = Page(7, true, Options(4, true));
    EXPECT_EQ(Links(culled.substr(culled.find("bgcolor=\"#FFEEEE\""))), std::vector<std::string>{});
}

// The options of each mode in the profile: defaults, empty names skipped, generations kept within
// what a page can show.
TEST_F(PedigreePageTest, OptionsInTheProfile) {
    PedigreeOptions fresh = PedigreeOptions::Load(true);
    EXPECT_EQ(fresh.generations, 4);
    EXPECT_FALSE(fresh.omitCulled);
    EXPECT_EQ(fresh.damProperties, std::vector<std::string>{"Birthday"});

    platform::Profile::WriteInt("Pedigree", "NumGenerations", 30);
    platform::Profile::WriteInt("Pedigree", "NumDamProperties", 3);
    platform::Profile::WriteString("Pedigree", "DamProperty1", "Tag");
    platform::Profile::WriteString("Pedigree", "DamProperty3", "Breed");
    PedigreeOptions stored = PedigreeOptions::Load(false);
    EXPECT_EQ(stored.generations, 5);
    EXPECT_EQ(stored.damProperties, (std::vector<std::string>{"Tag", "Breed"}));
    platform::Profile::WriteInt("Pedigree", "NumGenerations", -7);
    EXPECT_EQ(PedigreeOptions::Load(false).generations, 1);

    PedigreeOptions saved = Options(3, true);
    saved.Save(true);
    const PedigreeOptions back = PedigreeOptions::Load(true);
    EXPECT_EQ(back.generations, 3);
    EXPECT_TRUE(back.omitCulled);
    EXPECT_EQ(back.damProperties, saved.damProperties);
    EXPECT_EQ(back.sireProperties, saved.sireProperties);
    EXPECT_EQ(PedigreeOptions::Load(false).generations, 1); // the other mode keeps its own
}
