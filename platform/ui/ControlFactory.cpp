#include "platform/ui/ControlFactory.h"

#include "platform/ui/ControlPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPluginLoader>
#include <QWidget>
#include <memory>

namespace platform {

QStringList ControlFactory::SearchFolders() {
    QStringList folders;
    const QString env = qEnvironmentVariable("VT_CONTROL_PATH");
    if (!env.isEmpty())
        folders += env.split(':', Qt::SkipEmptyParts);
    folders += QCoreApplication::applicationDirPath() + "/controls";
    return folders;
}

QWidget* ControlFactory::Create(const QString& progId, QWidget* parent, QString* error) {
    // Loaded libraries stay loaded for the life of the process; the map remembers who offers what.
    static QHash<QString, ControlPlugin*> known;
    static bool scanned = false;
    if (!scanned) {
        scanned = true;
        for (const QString& folder : SearchFolders()) {
            const QDir dir(folder);
            for (const QString& file : dir.entryList(QDir::Files)) {
                if (!QLibrary::isLibrary(file))
                    continue;
                auto loader = std::make_unique<QPluginLoader>(dir.absoluteFilePath(file));
                auto* plugin = qobject_cast<ControlPlugin*>(loader->instance());
                if (!plugin)
                    continue;
                for (const QString& id : plugin->ProgIds())
                    if (!known.contains(id))
                        known.insert(id, plugin);
                loader.release(); // keeps the library loaded
            }
        }
    }
    ControlPlugin* plugin = known.value(progId);
    if (!plugin) {
        if (error)
            *error = QStringLiteral("No control library offers %1").arg(progId);
        return nullptr;
    }
    QWidget* control = plugin->CreateControl(progId, parent);
    if (!control && error)
        *error = QStringLiteral("The control %1 could not be created").arg(progId);
    return control;
}

} // namespace platform
