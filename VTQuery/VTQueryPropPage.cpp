/*
 * Builds a page titled General that holds one label in a vertical layout, both owned by the page.
 */
#include "VTQuery/VTQueryPropPage.h"

#include <QLabel>
#include <QVBoxLayout>

CVTQueryPropPage::CVTQueryPropPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("TODO: Place controls to manipulate properties of VTQuery Control on this dialog."),
        this));
}
