/*
 * Builds a fixed page of one label in a vertical layout; both belong to the page and die with it.
 */
#include "TWSProperty/TWSPropertyPropPage.h"

#include <QLabel>
#include <QVBoxLayout>

CTWSPropertyPropPage::CTWSPropertyPropPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("TWSProperty Control has no properties to set here."), this));
}
