#pragma once
// The control library's root object: creates the graph control and its property page.
#include "platform/ui/ControlPlugin.h"

#include <QObject>

class CVTGraphApp : public QObject, public platform::ControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VT_CONTROL_PLUGIN_IID)
    Q_INTERFACES(platform::ControlPlugin)

public:
    QStringList ProgIds() const override;
    QWidget* CreateControl(const QString& progId, QWidget* parent) override;
};
