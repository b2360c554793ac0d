/*
 * Names the library's two widgets and creates either one by identifier. An unknown identifier
 * gives nullptr, so the caller must test the result; the parent passed in owns the widget.
 */
#include "VTQuery/VTQueryApp.h"

#include "VTQuery/QueryAutomation.h"
#include "VTQuery/VTQueryCtrl.h"
#include "VTQuery/VTQueryPropPage.h"

QStringList CVTQueryApp::ProgIds() const {
    return {QString::fromLatin1(kVTQueryCtrlProgId), QString::fromLatin1(kVTQueryPropPageProgId)};
}

QWidget* CVTQueryApp::CreateControl(const QString& progId, QWidget* parent) {
    if (progId == QLatin1String(kVTQueryCtrlProgId))
        return new CVTQueryCtrl(parent); // owned by parent
    if (progId == QLatin1String(kVTQueryPropPageProgId))
        return new CVTQueryPropPage(parent); // owned by parent
    return nullptr;
}
