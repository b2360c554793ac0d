// A design file written under one interface language and imported under another: the list's
// conditions keep their properties and choices.
#include "export/ObjectImportExport.h"

#include "Vantora5/document/VantoraDocTestSupport.h"
#include "database/TranslationMap.h"
#include "reports/Query.h"
#include "support/DatabaseFiles.h"

#include <gtest/gtest.h>

using namespace vttest;

namespace {

// A list as a Spanish user stores it: choices in Spanish, a property of the calving type under its
// Spanish name.
const char* kHerd =
    "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000050, 'Vacas Frescas', 1);\n"
    "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, SortCode) VALUES"
    " (1000050, 0, 'In Herd', 1, 'Sí', 0, 0, 0),"
    " (1000050, 1, 'Lactation Status', 1, 'Fresca', 1, 0, 0),"
    " (1000050, 2, 'Última fecha de Calving', 6, 'D-30', 1, 0, -1);\n";

class DesignImportLanguage : public LanguageTestBase {
protected:
    // The member initializer runs after the base class has been built, so the inherited folder
    // already exists when the path is made.
    std::string designFile = folder.Path("designs.vtd");
};

} // namespace

TEST_F(DesignImportLanguage, ChoicesAndDerivedPropertiesOfAnotherLanguageAreImportedAsTheirOwn) {
    UseLanguage(kSpanish);
    {
        // The Spanish document and its exporter live in this block alone. Both are gone before the
        // language changes, so the design file is what the English half has to work from.
        CVantoraDoc spanish(&host);
        ASSERT_TRUE(spanish.OnOpenDocument(MakeHerdFile(folder, "es.hrdx", kHerd)));
        CObjectImportExport exporter(designFile, &spanish);
        ASSERT_TRUE(exporter.ExportObject(spanish.GetObjectList().FindByID(1000050)));
        std::string error;
        ASSERT_TRUE(exporter.SaveFile(error)) << error;
    }

    UseLanguage(kEnglish);
    // The empty script adds no list to this herd, so the Vacas Frescas rows read below come from
    // the import.
    const std::string path = MakeHerdFile(folder, "en.hrdx", "");
    CVantoraDoc english(&host);
    ASSERT_TRUE(english.OnOpenDocument(path));
    CObjectImportExport importer(designFile, &english);
    importer.SetTargetGroupsFromDocument();
    std::vector<std::pair<CObjectImportExport::Kind, std::string>> failed;
    EXPECT_EQ(importer.RunImport({{CObjectImportExport::Kind::kListKind, "Vacas Frescas"}}, failed), 1);
    EXPECT_TRUE(failed.empty());
    // The rows are looked up by list name, as the new herd gives the list its own identifier. The
    // choices and the derived property change language ("Sí" to "Yes", "Fresca" to "Fresh",
    // "Última fecha de Calving" to "Last Calving Date"), while the operators and the value D-30
    // stay as written.
    EXPECT_EQ(ReadRows(path,
                       "SELECT FieldName, OperatorCode, Value FROM QueryField "
                       "WHERE QueryID = (SELECT QueryID FROM Query WHERE Description = 'Vacas Frescas') "
                       "ORDER BY SeqNbr"),
              (std::vector<std::vector<std::string>>{{"In Herd", "1", "Yes"},
                                                     {"Lactation Status", "1", "Fresh"},
                                                     {"Last Calving Date", "6", "D-30"}}));
    EXPECT_TRUE(messages.Texts().empty());
}
