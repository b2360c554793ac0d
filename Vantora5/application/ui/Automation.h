#pragma once
// The program's automation object "Vantora.Document" on the session bus. Its members are those of
// a retired handheld conduit: apart from the check of the conduit's herd file, the last error, the
// language, the species and the version, every member answers zero, false or an empty text, and
// the conduit's start-up fails with "The Palm conduit is no longer supported.".
#include <QDBusVirtualObject>
#include <QSet>
#include <QString>
#include <functional>
#include <string>

class QDBusServiceWatcher;

class CVantoraAutomation : public QDBusVirtualObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "Vantora.Document";
    static constexpr const char* kPath = "/Vantora/Document";
    static constexpr const char* kInterface = "Vantora.Document";

    // What the object reports of the program and of its herd.
    struct State {
        // Makes what a client's first call asks for (a client "creates" the object with it): true
        // when made; false with the reason, which the client gets as the call's error. Without it
        // every client is served.
        std::function<bool(std::string& error)> create;
        std::function<std::string()> pathName;  // the herd file's full path
        std::function<int()> speciesCode;       // 1 cows, 2 goats
        std::function<int()> languageID;        // 1 to 4
        std::function<std::pair<int, int>()> version;
    };
    explicit CVantoraAutomation(State state, QObject* parent = nullptr);

    // Registers the object and the service name on the session bus; false when the bus or the name
    // is not to be had.
    bool Register();
    void Unregister();

    const std::string& GetLastError() const { return m_lastError; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

signals:
    // Every client that was served has left the bus.
    void lastClientGone();

private:
    QVariant Property(const QString& name, bool& known, bool& writeOnly) const;

    State m_state;
    QSet<QString> m_clients; // the bus names whose creation succeeded
    QDBusServiceWatcher* m_watcher = nullptr;
    std::string m_lastError;
    bool m_registered = false;
};
