#include "TWSProperty/TWSPropertyApp.h"

#include "TWSProperty/TWSPropertyCtrl.h"

QStringList CTWSPropertyApp::ProgIds() const {
    return {QStringLiteral(VT_PROPERTY_PROGID)};
}

QWidget* CTWSPropertyApp::CreateControl(const QString& progId, QWidget* parent) {
    if (progId != QLatin1String(VT_PROPERTY_PROGID))
        return nullptr;
    return new CTWSPropertyCtrl(parent); // owned by parent
}
