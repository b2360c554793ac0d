#pragma once
// The export dialogs' file field: Browse asks through the chooser a test sets, else through the
// program's file dialog, and the field takes the chosen path.
#include "windowkit/ui/FileChooser.h"

#include <functional>
#include <string>

class QLineEdit;

using ExportFileChooser = std::function<std::string(const std::string& current)>;

// request: the dialog's suffix, descriptions and patterns; the field's text is the suggested name.
void BrowseForExportFile(QLineEdit* field, const ExportFileChooser& choose, FileRequest request);
