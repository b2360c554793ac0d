/*
 * Answers calls to the automation object on the session bus. Register puts the object and then its
 * name on the bus, and handleMessage serves each call after the caller has passed the creation
 * check. Two tables describe the members: introspect turns them into XML, and handleMessage and
 * Property take from them the zero answers for members without code of their own. The clients
 * served are kept by bus name, so that lastClientGone can be emitted when the last one leaves.
 */
#include "application/ui/Automation.h"

#include "platform/core/Profile.h"
#include "platform/core/Text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDateTime>

namespace {

const char* const kErrorName = "Vantora.Document.Error";

// Parameterised properties and methods: name, argument signature, result signature.
struct Member {
    const char* name;
    const char* in;
    // Used twice: introspect publishes it, and handleMessage builds one zero value for each
    // letter, so the reply has the signature that was published. An empty text gives a reply
    // without values.
    const char* out;
};
const Member kMembers[] = {
    {"GetVersion", "", "nn"},
    {"AddEventFromConduit", "iissxsss", "b"},
    {"ShutdownPalmConduitInterface", "", ""},
    {"InitPalmConduitInterface", "", "b"},
    {"AddAnimalFromConduit", "isxs", "b"},
    {"MoveAnimalFromConduit", "ii", ""},
    {"GroupID", "i", "i"},
    {"GroupLevel", "i", "i"},
    {"PropertyID", "i", "i"},
    {"PropertyType", "i", "n"},
    {"PropertyName", "i", "s"},
    {"AnimalID", "i", "i"},
    {"AnimalNumProperties", "i", "n"},
    {"AnimalPropertyID", "in", "i"},
    {"AnimalPropertyValue", "in", "s"},
    {"ListNumPropertiesToShow", "i", "n"},
    {"ListPropertyIDToShow", "in", "i"},
    {"NumAnimalsInList", "i", "i"},
    {"ListAnimalID", "ii", "i"},
    {"EventTypeID", "i", "i"},
    {"EventName", "i", "s"},
    {"NumEventTypeArgs", "i", "n"},
    {"EventTypeArgName", "in", "s"},
    {"EventTypeArgType", "in", "n"},
    {"ArgIsRequired", "in", "b"},
    {"EnumList", "in", "s"},
    {"ListName", "i", "s"},
    {"PossibleTechnicianName", "i", "s"},
    {"AnimalFlags", "i", "i"},
    {"GroupName", "i", "s"},
};

// Plain properties: name, signature, access.
struct Prop {
    const char* name;
    const char* type;
    // Read by introspect alone. The refusal to read a write-only property is in Property(), so a
    // change here needs one there as well.
    const char* access;
};
const Prop kProperties[] = {
    {"PalmDBConfigured", "b", "read"},   {"NumProperties", "i", "read"}, {"NumAnimals", "i", "read"},
    {"NumLists", "i", "read"},           {"NumEventTypes", "i", "read"}, {"HerdName", "s", "read"},
    {"TechnicianName", "s", "write"},    {"NumPossibleTechnicians", "i", "read"},
    {"LastError", "s", "read"},          {"LanguageID", "i", "read"}, {"SpeciesCode", "i", "read"},
    {"NumGroups", "i", "read"},          {"HerdFileName", "s", "read"},
};

// The zero answer of a result signature.
QVariant Zero(char type) {
    // The C++ type has to fit the letter exactly, because D-Bus derives the reply's signature from
    // it: n is a 16-bit short, and i falls to the default, a 32-bit int.
    switch (type) {
    case 'b': return QVariant::fromValue(false);
    case 'n': return QVariant::fromValue(static_cast<short>(0));
    case 's': return QVariant::fromValue(QString());
    default: return QVariant::fromValue(0);
    }
}

} // namespace

CVantoraAutomation::CVantoraAutomation(State state, QObject* parent)
    : QDBusVirtualObject(parent), m_state(std::move(state)) {}

bool CVantoraAutomation::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object goes on the bus before the name, so a client that finds the name finds the object
    // too. If the name is already taken, the object is withdrawn again and nothing stays
    // registered.
    if (!bus.registerVirtualObject(kPath, this))
        return false;
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kPath);
        return false;
    }
    m_registered = true;
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // With two clients served, the first to leave just shrinks the set; the second empties it and
    // the signal goes out. A name that is not in the set sends nothing.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& client) {
        m_watcher->removeWatchedService(client);
        if (m_clients.remove(client) && m_clients.isEmpty())
            emit lastClientGone();
    });
    return true;
}

void CVantoraAutomation::Unregister() {
    // Does nothing without a successful Register, and nothing on a second call.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
    m_registered = false;
}

QString CVantoraAutomation::introspect(const QString&) const {
    QString xml = QString("<interface name=\"%1\">\n").arg(kInterface);
    for (const Prop& p : kProperties)
        xml += QString("  <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n").arg(p.name, p.type, p.access);
    for (const Member& m : kMembers) {
        xml += QString("  <method name=\"%1\">\n").arg(m.name);
        // Each letter of the signature is one argument, so "iis" would give three; this works
        // because the tables hold no compound types.
        for (const char* c = m.in; *c; ++c)
            xml += QString("    <arg type=\"%1\" direction=\"in\"/>\n").arg(*c == 'x' ? QString("x") : QString(QChar(*c)));
        for (const char* c = m.out; *c; ++c)
            xml += QString("    <arg type=\"%1\" direction=\"out\"/>\n").arg(QChar(*c));
        xml += "  </method>\n";
    }
    return xml + "</interface>\n";
}

QVariant CVantoraAutomation::Property(const QString& name, bool& known, bool& writeOnly) const {
    // known and writeOnly are set on each path, so callers can rely on them whatever the name. The
    // returned value means something only when known is true and writeOnly is false.
    known = true;
    writeOnly = false;
    if (name == "PalmDBConfigured") {
        // True when the herd file named in the profile is the open one, compared without regard to
        // case.
        const std::string configured = platform::Profile::GetString("Settings", "PalmHerdDB", "");
        const std::string path = m_state.pathName ? m_state.pathName() : std::string();
        return QVariant::fromValue(platform::EqualsNoCase(configured, path));
    }
    if (name == "LastError")
        return QVariant::fromValue(QString::fromStdString(m_lastError));
    if (name == "LanguageID")
        return QVariant::fromValue(m_state.languageID ? m_state.languageID() : 1);
    if (name == "SpeciesCode")
        return QVariant::fromValue(m_state.speciesCode ? m_state.speciesCode() : 1);
    if (name == "TechnicianName") {
        writeOnly = true;
        return {};
    }
    // The remaining properties of the table answer the zero of their type; a name outside the
    // table is reported as unknown.
    for (const Prop& p : kProperties)
        if (name == p.name)
            return Zero(p.type[0]);
    known = false;
    return {};
}

// Returning false leaves the message to QtDBus as not handled. The order matters: creation check,
// then properties, then methods with their own answers, and last the table.
bool CVantoraAutomation::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString member = message.member();
    auto reply = [&](const QList<QVariant>& values) {
        connection.send(message.createReply(values));
        return true;
    };
    auto error = [&](const QString& text) {
        connection.send(message.createErrorReply(kErrorName, text));
        return true;
    };
    // A client's first call stands for its creation of the object.
    if (m_state.create && !m_clients.contains(message.service())) {
        // On failure the client is not put in the set, so its next call tries the creation again.
        // Without a create function the set stays empty, and lastClientGone is not emitted.
        std::string reason;
        if (!m_state.create(reason))
            return error(QString::fromStdString(reason));
        m_clients.insert(message.service());
        if (m_watcher)
            m_watcher->addWatchedService(message.service());
    }
    if (message.interface() == "org.freedesktop.DBus.Properties") {
        const QList<QVariant> args = message.arguments();
        // The arguments are the interface name and the property name; the first is not looked at.
        if (member == "Get" && args.size() == 2) {
            bool known = false, writeOnly = false;
            const QVariant value = Property(args[1].toString(), known, writeOnly);
            if (!known)
                return false;
            if (writeOnly)
                return error("Unable to read write-only property.");
            // Get returns a variant by the D-Bus standard, hence the wrapping in QDBusVariant.
            return reply({QVariant::fromValue(QDBusVariant(value))});
        }
        if (member == "Set" && args.size() == 3) {
            const QString name = args[1].toString();
            if (name == "TechnicianName")
                return reply({}); // accepted and ignored
            bool known = false, writeOnly = false;
            Property(name, known, writeOnly);
            if (!known)
                return false;
            return error("Unable to write read-only property.");
        }
        if (member == "GetAll") {
            QVariantMap all;
            for (const Prop& p : kProperties) {
                bool known = false, writeOnly = false;
                const QVariant v = Property(p.name, known, writeOnly);
                // GetAll leaves out the write-only property instead of failing as Get does.
                if (!writeOnly)
                    all.insert(p.name, v);
            }
            return reply({QVariant::fromValue(all)});
        }
        return false;
    }
    // Answered ahead of the table, which would give two zeros. Version 5.007 is returned as 5 and
    // 7.
    if (member == "GetVersion") {
        const auto [major, minor] = m_state.version ? m_state.version() : std::pair<int, int>{0, 0};
        return reply({QVariant::fromValue(static_cast<short>(major & 0xFFFF)),
                      QVariant::fromValue(static_cast<short>(minor & 0xFFFF))});
    }
    if (member == "InitPalmConduitInterface") {
        // Kept so that the client can read the reason through LastError after the false result.
        m_lastError = "The Palm conduit is no longer supported.";
        return reply({QVariant::fromValue(false)});
    }
    for (const Member& m : kMembers) {
        if (member != m.name)
            continue;
        QList<QVariant> out;
        for (const char* c = m.out; *c; ++c)
            out.append(Zero(*c));
        return reply(out);
    }
    return false;
}
