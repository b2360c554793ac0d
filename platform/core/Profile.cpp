/*
 * Reads and writes settings under "section/entry" keys through a QSettings object made for each
 * call, so nothing is held here between calls. The two write methods sync and report the outcome.
 */
#include "platform/core/Profile.h"

#include <QSettings>
#include <QString>

namespace platform {

namespace {

const char* kOrganisation = "Tarnwell Software";
const char* kApplication = "Vantora5";

QString Key(std::string_view section, std::string_view entry) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

QSettings UserSettings() {
    // QSettings can be neither copied nor moved, so it must be returned as an unnamed temporary.
    // Reads through it fall back to the machine-wide file when the user's has no such key.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

} // namespace

int Profile::GetInt(std::string_view section, std::string_view entry, int defaultValue) {
    const QVariant v = UserSettings().value(Key(section, entry));
    bool ok = false;
    // An absent value and one that is not a number both leave ok false and give the default.
    const int n = v.toInt(&ok);
    return ok ? n : defaultValue;
}

std::string Profile::GetString(std::string_view section, std::string_view entry, std::string_view defaultValue) {
    const QVariant v = UserSettings().value(Key(section, entry));
    // A stored empty text is valid and is returned as such, not replaced by the default.
    return v.isValid() ? S(v.toString()) : std::string(defaultValue);
}

bool Profile::WriteInt(std::string_view section, std::string_view entry, int value) {
    QSettings s = UserSettings();
    s.setValue(Key(section, entry), value);
    // The status tells of the file only after the sync; before it the new value may exist in
    // memory alone.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Profile::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
    QSettings s = UserSettings();
    s.setValue(Key(section, entry), Q(value));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Profile::Contains(std::string_view section, std::string_view entry) {
    return UserSettings().contains(Key(section, entry));
}

void Profile::Remove(std::string_view section, std::string_view entry) {
    QSettings s = UserSettings();
    // The change is written when s is destroyed, and no failure is reported.
    s.remove(Key(section, entry));
}

std::string Profile::GetMachineString(std::string_view section, std::string_view entry,
                                      std::string_view defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, kOrganisation, kApplication);
    const QVariant v = s.value(Key(section, entry));
    return v.isValid() ? S(v.toString()) : std::string(defaultValue);
}

void Profile::SetFolderForTesting(const std::string& folder) {
    // setPath acts only on QSettings objects made afterwards, which suffices as each call makes
    // its own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(folder));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, Q(folder + "/system"));
}

} // namespace platform
