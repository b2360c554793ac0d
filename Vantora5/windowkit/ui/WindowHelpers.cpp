#include "windowkit/ui/WindowHelpers.h"

#include <QApplication>
#include <QFileDialog>

QRegion CreateRegionFromBitmap(const QImage& image) {
    QRegion region;
    if (image.isNull())
        return region;
    const QRgb background = image.pixel(0, 0);
    // Rows from the top, each from left to right: a run of picture pixels becomes a rectangle. A run
    // still open at the end of a row closes at the next row's first background pixel and then spans
    // both rows; one still open at the end of the picture adds nothing.
    bool open = false;
    int startX = 0, startY = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool picture = image.pixel(x, y) != background;
            if (!open && picture) {
                open = true;
                startX = x;
                startY = y;
            } else if (open && !picture) {
                open = false;
                region += QRect(QPoint(std::min(startX, x), startY), QPoint(std::max(startX, x) - 1, y));
            }
        }
    }
    return region;
}

bool BrowseForFolder(std::string& folder, const std::string& title) {
    // Qt's own dialog: it has the edit box for a typed path and the button for a new folder, and
    // looks the same on every desktop.
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title),
                       QString::fromStdString(folder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().first().toStdString();
    return true;
}
