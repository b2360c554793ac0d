/*
 * Puts the path from the chooser or the file dialog into the field, and leaves the field as it was
 * when the choice is cancelled.
 */
#include "export/ui/ExportFileField.h"

#include <QLineEdit>

void BrowseForExportFile(QLineEdit* field, const ExportFileChooser& choose, FileRequest request) {
    const std::string current = field->text().toStdString();
    std::string chosen;
    if (choose) {
        chosen = choose(current);
    } else {
        request.suggested = current;
        chosen = ::ChooseFile(request);
    }
    if (!chosen.empty())
        field->setText(QString::fromStdString(chosen));
}
