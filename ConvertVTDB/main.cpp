// ConvertVTDB: converts one herd database of the old format into a new herd file.
//     ConvertVTDB <old herd> <new herd file>
// Exit code 0 when every step succeeded (also with rows reported in the message area), else 1.
#include "ConvertVTDBDlg.h"
#include "MdbSource.h"
#include "StagedSource.h"

#include <QApplication>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantora");
    platform::InstallWindowMessageSink();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    CConvertVTDBDlg dialog(arguments, MakeSource());
    dialog.exec();
    return dialog.IsSuccess() ? 0 : 1;
}
