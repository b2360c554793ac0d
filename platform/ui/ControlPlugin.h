#pragma once
// What a control library offers the program: each library is a Qt plugin whose root object
// implements this interface and creates its controls by programmatic identifier.
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

namespace platform {

class ControlPlugin {
public:
    virtual ~ControlPlugin() = default;
    // The programmatic identifiers of the controls this library creates.
    virtual QStringList ProgIds() const = 0;
    // A new control of that identifier, owned by parent; nullptr for an identifier it does not know.
    virtual QWidget* CreateControl(const QString& progId, QWidget* parent) = 0;
};

} // namespace platform

#define VT_CONTROL_PLUGIN_IID "org.vantora.ControlPlugin/1"
Q_DECLARE_INTERFACE(platform::ControlPlugin, VT_CONTROL_PLUGIN_IID)
