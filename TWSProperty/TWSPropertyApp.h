#pragma once
// The property-list control library as the control factory loads it.
#include <QObject>

#include "platform/ui/ControlPlugin.h"

class CTWSPropertyApp : public QObject, public platform::ControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VT_CONTROL_PLUGIN_IID)
    Q_INTERFACES(platform::ControlPlugin)
public:
    QStringList ProgIds() const override;
    QWidget* CreateControl(const QString& progId, QWidget* parent) override;
};
