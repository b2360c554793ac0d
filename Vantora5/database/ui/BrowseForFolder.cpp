/*
 * Asks the installed picker for a folder, or Qt's directory dialog when none is installed.
 */
#include "database/ui/BrowseForFolder.h"

#include <QFileDialog>

namespace {
// Built at first use, so a picker can be installed even during static initialization.
FolderBrowser& Browser() {
    static FolderBrowser browser;
    return browser;
}
} // namespace

void SetFolderBrowser(FolderBrowser browser) {
    Browser() = std::move(browser);
}

bool BrowseForFolder(std::string& folder, const std::string& title, QWidget* parent) {
    if (Browser())
        return Browser()(folder, title);
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title),
                                                             QString::fromStdString(folder));
    // A cancelled dialog leaves the folder untouched.
    if (chosen.isEmpty())
        return false;
    folder = chosen.toStdString();
    return true;
}
