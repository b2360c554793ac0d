// The library's entry for the control factory: it creates the grid control or its property page
// by programmatic identifier.
#include "TWSGrid/TWSGridCtrl.h"
#include "TWSGrid/TWSGridPropPage.h"
#include "platform/ui/ControlPlugin.h"

#include <QObject>

class CTWSGridApp : public QObject, public platform::ControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VT_CONTROL_PLUGIN_IID)
    Q_INTERFACES(platform::ControlPlugin)
public:
    QStringList ProgIds() const override {
        return {QString::fromLatin1(tws::kGridProgId), QString::fromLatin1(tws::kGridPropPageProgId)};
    }
    QWidget* CreateControl(const QString& progId, QWidget* parent) override {
        if (progId == QLatin1String(tws::kGridProgId))
            return new CTWSGridCtrl(parent); // owned by parent
        if (progId == QLatin1String(tws::kGridPropPageProgId))
            return new CTWSGridPropPage(parent); // owned by parent
        return nullptr;
    }
};

#include "TWSGridPlugin.moc"
