/*
 * Maps two programmatic identifiers to new widgets; a control must appear in both ProgIds and
 * CreateControl, which returns null for any other name.
 */
#include "VTGraph/VTGraphPlugin.h"

#include "VTGraph/VTGraphCtrl.h"

QStringList CVTGraphApp::ProgIds() const {
    return {QString::fromLatin1(kVTGraphProgId), QString::fromLatin1(kVTGraphPropPageProgId)};
}

QWidget* CVTGraphApp::CreateControl(const QString& progId, QWidget* parent) {
    if (progId == QLatin1String(kVTGraphProgId))
        return new CVTGraphCtrl(parent); // owned by parent
    if (progId == QLatin1String(kVTGraphPropPageProgId))
        return new CVTGraphPropPage(parent); // owned by parent
    return nullptr;
}
