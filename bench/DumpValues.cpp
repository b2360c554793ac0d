// Writes every selectable property of every animal of a herd, as a list over the herd works them
// out (one read pass in slices, each animal let go once its values are in), one line per animal
// and property: to compare the values of two builds of the program on the benchmark herds.
//
//     vtvalues HERD OUT [DAYS-BEFORE...]
//
// The values are taken as of the benchmark's date and as of each number of days before it.
#include "HerdGenerator.h"

#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/HerdReadPass.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vtvalues HERD OUT [DAYS-BEFORE...]\n");
        return 2;
    }
    std::vector<int> offsets{0};
    for (int i = 3; i < argc; ++i)
        offsets.push_back(std::atoi(argv[i]));
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    for (int offset : offsets) {
        CVantoraDoc doc;
        if (!doc.OnOpenDocument(argv[1])) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        std::vector<std::string> names;
        {
            CAnimal probe(0, nullptr);
            for (int i = 0; i < probe.GetPropertyCount(); ++i)
                if (probe.IsPropertySelectable(i))
                    names.push_back(probe.GetPropertyName(i));
        }
        const platform::DateTime asOf = vtbench::BenchAsOfDate().AddDays(-offset);
        CHerdReadPass pass(&doc, asOf, CHerdReadPass::Reading::InSlices);
        int cursor = -1;
        for (auto* a = doc.GetObjectList().FindFirstOfKind<CAnimal>(cursor); a;
             a = doc.GetObjectList().FindNextOfKind<CAnimal>(cursor)) {
            for (const std::string& name : names)
                std::fprintf(out, "%d\t%d\t%s\t%s\n", offset, a->GetID(), name.c_str(),
                             a->GetPropertyValue(name, asOf).c_str());
            pass.Release(a);
        }
    }
    std::fclose(out);
    return 0;
}
