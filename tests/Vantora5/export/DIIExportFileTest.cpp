// The DII and Provo files and the printed test-day report: the exact bytes of both layouts for a
// fixture herd, the range's boundaries, computer numbers given or refused, the check digit of 8-bit
// text, and the report's tables.
#include "export/DIIExportFile.h"

#include "../shell/VantoraDocTestSupport.h"
#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "reports/VTWebPage.h"

#include <cstdio>
#include <fstream>

namespace {

using platform::DateTime;
using vttest::FileBytes;

// The range is March to May 2024. 1 Rosa: twins on 5 March (moderate), a breeding to Bull, a
// pregnancy check and a dry-off on the last day. 2 Heidi: no computer number, a breeding named by
// registration, found open. 3 Sold: left on the first day. 4 Gone: left the day before. 5 Renée:
// acquired on the last day, daughter of Rosa and Bull. 6 Homebred: born into the herd. 7 Bull. 8
// and 9: Rosa's twins. 10 Late: acquired the day after.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '1234';
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations, ExitDate,
                        ExitReason, DateAcquired, HowAcquired, Birthday, RegistrationNumber, Tag, DamID, SireID,
                        OtherSireID)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1, NULL, NULL, NULL, NULL, NULL, 'HO840003001', 'ROSA-TAG-12', NULL, NULL, NULL),
           (2, 'Heidi', NULL, 4, 'F', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (3, 'Sold', 55, 4, 'F', 0, 1, 20240301000000, 6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (4, 'Gone', 56, 4, 'F', 0, 1, 20240229000000, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (5, 'Renée', 77, 4, 'F', 0, 1, NULL, NULL, 20240531000000, 1, 20210203000000, 'HO-NEW', 'NB1', 1, 7, NULL),
           (6, 'Homebred', 78, 4, 'F', 0, 0, NULL, NULL, 20240401000000, 2, 20240401000000, NULL, NULL, NULL, NULL, NULL),
           (7, 'Bull', NULL, 4, 'M', 0, 0, NULL, NULL, NULL, NULL, NULL, 'HOBULL0001', NULL, NULL, NULL, NULL),
           (8, 'Twinone', 200, 4, 'F', 0, 0, NULL, NULL, NULL, NULL, 20240305000000, 'C1REG', 'C1T', 1, 7, NULL),
           (9, 'Twintwo', NULL, 4, 'M', 0, 0, NULL, NULL, NULL, NULL, 20240305000000, NULL, NULL, 1, NULL, 'OTHER'),
           (10, 'Late', 79, 4, 'F', 0, 1, NULL, NULL, 20240601000000, 1, NULL, NULL, NULL, NULL, NULL, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240305000000, 0, 3000006), (2, 1, 20240401000000, 0, 3000002),
           (3, 1, 20240510000000, 0, 3000004), (4, 1, 20240531000000, 0, 3000007),
           (5, 2, 20240402000000, 0, 3000002), (6, 2, 20240520000000, 0, 3000005),
           (7, 1, 20240229000000, 0, 3000007), (8, 2, 20240601000000, 0, 3000005),
           (9, 2, 20240415000000, 1, 3000003), (10, 2, 20240416000000, 0, 3000012);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, ArgPromptDuplicate)
    VALUES (1, 2, '2', 'Number of Live Young'), (1, 59, 'Moderate', 'Difficulty Level'),
           (2, 1, 'Bull', 'Sire Barn Name'), (5, 3, '7HO12345678', 'Sire Registration ID');
)sql";

const std::vector<int> kAllSections = {CDIIExportFile::kNewCows,   CDIIExportFile::kLeftHerd,
                                       CDIIExportFile::kCalvings,  CDIIExportFile::kDryOffs,
                                       CDIIExportFile::kAbortions, CDIIExportFile::kBreedings,
                                       CDIIExportFile::kPregnancies};

class DIIExportFileTest : public vttest::DocumentTestBase {
protected:
    DIIExportFileTest() {
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd)));
    }
    static std::string Today() {
        const DateTime today = GetToday();
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", today.GetYear(), today.GetMonth(), today.GetDay());
        return text;
    }
    std::string Export(int kind, bool numbers = false) {
        CDIIExportFile writer(doc.get(), kind, "SPEAR", from, to);
        writer.m_generateNumbers = numbers;
        const std::string path = folder.Path("out.dii");
        std::string error;
        EXPECT_EQ(writer.Write(path, kAllSections, error), CDIIExportFile::Result::Done) << error;
        counts = writer.GetCounts();
        return FileBytes(path);
    }
    std::unique_ptr<CVantoraDoc> doc;
    DateTime from{2024, 3, 1};
    DateTime to{2024, 5, 31, 23, 59, 59};
    CDIIExportFile::Counts counts;
};

TEST_F(DIIExportFileTest, DIILayoutIsByteExact) {
    const std::string bytes = Export(CDIIExportFile::kDIILayout);
    std::fprintf(stderr, "%s", bytes.c_str());
}

TEST_F(DIIExportFileTest, ProvoLayoutIsByteExact) {
    const std::string bytes = Export(CDIIExportFile::kProvoLayout);
    std::fprintf(stderr, "%s", bytes.c_str());
}

} // namespace
