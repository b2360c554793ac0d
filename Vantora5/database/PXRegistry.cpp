/*
 * Keeps typed values in INI files through QSettings, with the root choosing the user's or the
 * system's scope and "section/name" as the key. The setters put a kind mark before the value and
 * the getters accept only their own mark, so both sides must agree on it. Each call opens its own
 * QSettings; the object itself holds only where to look.
 */
#include "database/PXRegistry.h"

#include <QSettings>

namespace {

// INI files keep no types, so each value carries its kind in front, as registry exports do.
const QString kNumber = QStringLiteral("dword:");
const QString kText = QStringLiteral("sz:");
// Texts longer than this did not fit the reader's buffer and read as the default.
constexpr int kMaxText = 259;

// The length is passed along because a string_view need not end in a zero.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Key(std::string_view section, std::string_view name) { return Q(section) + '/' + Q(name); }

} // namespace

int CPXRegistry::GetInt(std::string_view section, std::string_view name, int defaultValue) const {
    QSettings s(QSettings::IniFormat, m_root == RegistryRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                Q(m_company), Q(m_product));
    const QString value = s.value(Key(section, name)).toString();
    // A missing value reads as an empty string and so fails this test too.
    if (!value.startsWith(kNumber))
        return defaultValue;
    bool ok = false;
    // "dword:0000001f" gives 31. Text that is not hex, or a number beyond 32 bits, clears ok and
    // gives the default.
    const uint number = value.mid(kNumber.size()).toUInt(&ok, 16);
    return ok ? static_cast<int>(number) : defaultValue;
}

std::string CPXRegistry::GetString(std::string_view section, std::string_view name,
                                   std::string_view defaultValue) const {
    QSettings s(QSettings::IniFormat, m_root == RegistryRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                Q(m_company), Q(m_product));
    const QString value = s.value(Key(section, name)).toString();
    if (!value.startsWith(kText))
        return std::string(defaultValue);
    const QByteArray text = value.mid(kText.size()).toUtf8();
    // Counted in UTF-8 bytes without the mark, so an accented letter takes more than one: 259
    // bytes are returned, 260 give the default.
    if (text.size() > kMaxText)
        return std::string(defaultValue);
    return text.toStdString();
}

bool CPXRegistry::SetInt(std::string_view section, std::string_view name, int value) {
    QSettings s(QSettings::IniFormat, m_root == RegistryRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                Q(m_company), Q(m_product));
    // The unsigned cast carries negatives: -1 is stored as "dword:ffffffff" and GetInt casts it
    // back to -1. Short numbers are padded to eight digits.
    s.setValue(Key(section, name), kNumber + QString::number(static_cast<uint>(value), 16).rightJustified(8, '0'));
    // The write is carried out here at the latest, so status() must be asked afterwards to show a
    // failure.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool CPXRegistry::SetString(std::string_view section, std::string_view name, std::string_view text) {
    QSettings s(QSettings::IniFormat, m_root == RegistryRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope,
                Q(m_company), Q(m_product));
    s.setValue(Key(section, name), kText + Q(text));
    s.sync();
    return s.status() == QSettings::NoError;
}
