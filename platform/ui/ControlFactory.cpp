/*
 * Finds the plugin that offers an identifier and has it build the control. The first Create scans
 * the search folders and fills a process-wide registry; later calls only look identifiers up
 * there. SetSearchFolders empties the registry, which makes the next Create scan again.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/ControlPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPluginLoader>
#include <QWidget>
#include <memory>

namespace platform {

namespace {
// State shared by the static methods. foldersSet tells an explicitly set empty list, which means
// search nowhere, from folders that were never set.
struct Registry {
    QHash<QString, ControlPlugin*> known;
    bool scanned = false;
    bool foldersSet = false;
    QStringList folders;
    QStringList loadErrors; // libraries that were found but could not be loaded
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

void ControlFactory::SetSearchFolders(const QStringList& folders) {
    Registry& registry = TheRegistry();
    registry.folders = folders;
    registry.foldersSet = true;
    registry.known.clear();
    registry.loadErrors.clear();
    registry.scanned = false;
}

QStringList ControlFactory::SearchFolders() {
    if (TheRegistry().foldersSet)
        return TheRegistry().folders;
    QStringList folders;
    // These folders come before the one beside the program and so win when two libraries offer the
    // same identifier. "/a:/b" gives /a, /b, then the "controls" folder.
    const QString env = qEnvironmentVariable("VT_CONTROL_PATH");
    if (!env.isEmpty())
        folders += env.split(':', Qt::SkipEmptyParts);
    folders += QCoreApplication::applicationDirPath() + "/controls";
    return folders;
}

QWidget* ControlFactory::Create(const QString& progId, QWidget* parent, QString* error) {
    // Loaded libraries stay loaded for the life of the process; the map remembers who offers what.
    Registry& registry = TheRegistry();
    QHash<QString, ControlPlugin*>& known = registry.known;
    if (!registry.scanned) {
        // Set before the scan and kept whatever it finds, so a library that failed to load is not
        // tried again until SetSearchFolders is called.
        registry.scanned = true;
        for (const QString& folder : SearchFolders()) {
            const QDir dir(folder);
            for (const QString& file : dir.entryList(QDir::Files)) {
                if (!QLibrary::isLibrary(file))
                    continue;
                auto loader = std::make_unique<QPluginLoader>(dir.absoluteFilePath(file));
                QObject* root = loader->instance();
                if (!root) {
                    registry.loadErrors << loader->errorString();
                    continue;
                }
                auto* plugin = qobject_cast<ControlPlugin*>(root);
                // A Qt plugin with some other interface is passed over and leaves no entry in
                // loadErrors.
                if (!plugin)
                    continue;
                // The first library to offer an identifier keeps it; later offers of the same one
                // are ignored.
                for (const QString& id : plugin->ProgIds())
                    if (!known.contains(id))
                        known.insert(id, plugin);
                loader.release(); // keeps the library loaded
            }
        }
    }
    ControlPlugin* plugin = known.value(progId);
    if (!plugin) {
        // The load errors cover the whole scan, since a library that did not load cannot tell
        // which identifiers it would have offered.
        if (error)
            *error = registry.loadErrors.isEmpty()
                         ? QStringLiteral("No control library offers %1").arg(progId)
                         : QStringLiteral("No control library offers %1 (%2)")
                               .arg(progId, registry.loadErrors.join("; "));
        return nullptr;
    }
    QWidget* control = plugin->CreateControl(progId, parent);
    if (!control && error)
        *error = QStringLiteral("The control %1 could not be created").arg(progId);
    return control;
}

} // namespace platform
