/*
 * Answers a file request either from an installed chooser or by running a modal file dialog set up
 * from the request. The chooser is shared by the whole program and stays in force until it is
 * replaced.
 */
#include "windowkit/ui/FileChooser.h"

#include "database/Messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

// A function-local static, so it exists on first use whatever the order of initialisation.
FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

} // namespace

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

std::string ChooseFile(const FileRequest& request, int* chosenFilter) {
    // Cleared first, so a cancelled dialog and an installed chooser both leave 0.
    if (chosenFilter)
        *chosenFilter = 0;
    if (Chooser())
        return Chooser()(request);
    QStringList filters;
    // Stops at the shorter list, so a description without a pattern is dropped.
    for (size_t i = 0; i < request.descriptions.size() && i < request.patterns.size(); ++i)
        filters << QString::fromStdString(Translate(request.descriptions[i]) + " (" + request.patterns[i] +
                                          ")");
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (request.filterIndex > 0 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.folder.empty())
        dialog.setDirectory(QString::fromStdString(request.folder));
    if (!request.suggested.empty())
        dialog.selectFile(QString::fromStdString(request.suggested));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The second filter has index 1 and is reported as 2; one not found gives -1 and so 0.
    if (chosenFilter)
        *chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first().toStdString();
}
