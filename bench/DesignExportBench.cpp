// Export Designs of every design of the English cow template into a new design file: every check
// list, report, standard chart, event type and protocol, each with what it depends on, as the
// explorer's command writes them.
#include "database/TranslationMap.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolType.h"
#include "export/ObjectImportExport.h"
#include "model/EventType.h"
#include "model/VantoraObject.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>

namespace {

// The herd is created, opened and searched once, ahead of the timed loop, so the figures cover
// only building the export and saving it.
void BM_ExportEveryTemplateDesign(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string herd = folder.filePath("template.hrdx").toStdString();
    if (!CreateHerdFileFromTemplate(herd, 1, kEnglish, false))
        throw std::runtime_error("cannot create the template herd");
    // Declared after the folder, so it is destroyed first, before the folder and the herd file in
    // it are removed.
    CVantoraDoc doc;
    if (!doc.OnOpenDocument(herd))
        throw std::runtime_error("cannot open " + herd);
    std::vector<CVantoraObject*> designs;
    CVantoraObjectList& objects = doc.GetObjectList();
    int cursor = -1;
    for (CVantoraObject* object = objects.GetFirst(cursor); object; object = objects.GetNext(cursor)) {
        // These pointers are used again in every iteration, so the document has to stay open until
        // the loop is done.
        if (dynamic_cast<CQuery*>(object) || dynamic_cast<CReport2*>(object) ||
            dynamic_cast<CStandardChart*>(object) || dynamic_cast<CEventType*>(object) ||
            dynamic_cast<CProtocolType*>(object))
            designs.push_back(object);
    }
    const std::string designFile = folder.filePath("designs.vtd").toStdString();
    for (auto _ : state) {
        // A new exporter for each run, so that no run starts with the designs gathered by the one
        // before. The path stays the same, so the size of the last saved file can be taken below.
        CObjectImportExport file(designFile, &doc);
        file.StartNewFile();
        for (CVantoraObject* object : designs)
            file.ExportObject(object);
        std::string error;
        if (!file.SaveFile(error))
            throw std::runtime_error(error);
    }
    state.counters["designs"] = static_cast<double>(designs.size());
    // Bytes to kilobytes of 1,024: a file of 51,200 bytes is reported as 50.
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(designFile)) / 1024.0;
}

} // namespace

BENCHMARK(BM_ExportEveryTemplateDesign)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
