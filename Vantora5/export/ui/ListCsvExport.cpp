/*
 * Saves a list control as comma-separated text. ExportListToCsvFile asks for the path and, when
 * the file exists, whether to replace or extend it, then passes both answers to
 * WriteListToCsvFile. That function renders the whole list into memory first and opens the target
 * afterwards, so a list that cannot be rendered never touches the file.
 */
#include "export/ui/ListCsvExport.h"

#include "database/Messages.h"
#include "platform/core/ExportFile.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QBuffer>
#include <QFileInfo>

std::string ExportListToCsvFile(const CVTListCtrl& list) {
    FileRequest request;
    request.save = true;
    request.defaultSuffix = "csv";
    request.descriptions = {"Comma Separated Files", "All Files"};
    request.patterns = {"*.csv", "*"};
    const std::string path = ::ChooseFile(request);
    if (path.empty())
        return {};
    bool append = false;
    if (QFileInfo::exists(QString::fromStdString(path))) {
        const int answer =
            TranslatedMessageBox(FormatTranslated("The file %s already exists.  Do you want to overwrite the "
                                                  "file?  (Click No to append to the file.)",
                                                  path.c_str()),
                                 platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
        // Yes replaces the file and No adds to it. Cancel, or an answer other than these two, ends
        // the export with an empty path and nothing written.
        if (answer != platform::IDYES && answer != platform::IDNO)
            return {};
        append = answer == platform::IDNO;
    }
    return WriteListToCsvFile(list, path, append) ? path : std::string();
}

bool WriteListToCsvFile(const CVTListCtrl& list, const std::string& path, bool append) {
    QByteArray text;
    {
        // The buffer lives in its own block, so it is gone before the text it filled is used.
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        if (!list.ExportToFile(buffer, false, true)) {
            TranslatedMessageBox("Unable to export to file.");
            return false;
        }
    }
    platform::ExportFile file(path);
    // Opening reports failure through its result, with the reason in ErrorString. Writing reports
    // it through an exception, hence the two separate messages.
    if (!(append ? file.OpenForAppend() : file.Open())) {
        ShowMessageText(platform::WithReason(FormatTranslated("Unable to create file %s", path.c_str()),
                                             file.ErrorString()));
        return false;
    }
    try {
        CWaitCursor wait;
        file.WriteBytes(text);
        // Commit belongs inside the try block: it can fail after the bytes were accepted, and
        // success must not be returned before it is through.
        file.Commit();
    } catch (const platform::FileException& e) {
        ShowMessageText(
            FormatTranslated("There was an error exporting to the file: %s", e.GetErrorMessage().c_str()));
        return false;
    }
    return true;
}
