#pragma once
// The control library's entry: the control factory loads it as a plugin and asks it for the
// query-criteria control or its property page by programmatic identifier.
#include "platform/ui/ControlPlugin.h"

#include <QObject>

class CVTQueryApp : public QObject, public platform::ControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VT_CONTROL_PLUGIN_IID)
    Q_INTERFACES(platform::ControlPlugin)
public:
    QStringList ProgIds() const override;
    QWidget* CreateControl(const QString& progId, QWidget* parent) override;
};
