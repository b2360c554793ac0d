// ConvertVTDB: converts one herd database of the old format into a new herd file.
//     ConvertVTDB <old herd> <new herd file>
// Exit code 0 when every step succeeded (also with rows reported in the message area), else 1.
#include "ConvertVTDBDlg.h"
#include "MdbSource.h"
#include "StagedSource.h"

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/WindowMessageSink.h"

namespace {

// Old herd files are read through the reader of the Access format; a database already read into
// SQLite is taken only when the environment asks for it (the tests' source).
std::unique_ptr<IOldHerdSource> MakeSource() {
    if (qEnvironmentVariableIntValue("VT_CONVERT_STAGED_SOURCE") == 1)
        return std::make_unique<CStagedSource>();
    return std::make_unique<CMdbSource>();
}

} // namespace

int main(int argc, char** argv) {
    // The paths are kept as the system's bytes, before Qt takes its own options out of argv: a file
    // name that is not UTF-8 would not survive a QString.
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantora");
    // Unattended runs have their messages written to a file instead of shown, and end by themselves.
    const bool unattended = platform::InstallMessageSinkForRun();
    CConvertVTDBDlg dialog(std::move(arguments), MakeSource());
    dialog.SetUnattended(unattended);
    dialog.exec();
    return dialog.IsSuccess() ? 0 : 1;
}
