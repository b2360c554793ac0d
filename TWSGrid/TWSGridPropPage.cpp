/*
 * Puts one label in a vertical layout; the page is parent to both and deletes them with itself.
 */
#include "TWSGrid/TWSGridPropPage.h"

#include <QLabel>
#include <QVBoxLayout>

CTWSGridPropPage::CTWSGridPropPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("TODO: Place controls to manipulate properties of TWSGrid Control on this dialog."),
        this));
}
