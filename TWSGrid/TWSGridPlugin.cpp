// The library's entry for the control factory: it creates the grid control by its identifier.
#include "TWSGrid/TWSGridCtrl.h"
#include "platform/ui/ControlPlugin.h"

#include <QObject>

class CTWSGridApp : public QObject, public platform::ControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VT_CONTROL_PLUGIN_IID)
    Q_INTERFACES(platform::ControlPlugin)
public:
    QStringList ProgIds() const override { return {QString::fromLatin1(tws::kGridProgId)}; }
    QWidget* CreateControl(const QString& progId, QWidget* parent) override {
        if (progId != QLatin1String(tws::kGridProgId))
            return nullptr;
        return new CTWSGridCtrl(parent);
    }
};

#include "TWSGridPlugin.moc"
