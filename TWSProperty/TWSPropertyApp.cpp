/*
 * Makes the library's two widgets from their program ids; an id added to ProgIds also needs its
 * own branch in CreateControl.
 */
#include "TWSProperty/TWSPropertyApp.h"

#include "TWSProperty/TWSPropertyCtrl.h"
#include "TWSProperty/TWSPropertyPropPage.h"

QStringList CTWSPropertyApp::ProgIds() const {
    return {QStringLiteral(VT_PROPERTY_PROGID), QStringLiteral(VT_PROPERTY_PROPPAGE_PROGID)};
}

QWidget* CTWSPropertyApp::CreateControl(const QString& progId, QWidget* parent) {
    if (progId == QLatin1String(VT_PROPERTY_PROGID))
        return new CTWSPropertyCtrl(parent); // owned by parent
    if (progId == QLatin1String(VT_PROPERTY_PROPPAGE_PROGID))
        return new CTWSPropertyPropPage(parent); // owned by parent
    // An id that matches neither name gives null instead of a widget.
    return nullptr;
}
