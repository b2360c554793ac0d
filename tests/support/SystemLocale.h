#pragma once
// Number tests run again on systems whose locales write numbers otherwise (tests/CMakeLists.txt
// names the locale in VT_TEST_SYSTEM_LOCALE). Such a run proves something only when that locale is
// really in force, for Qt and for the C library alike.
#include <QLocale>
#include <QString>
#include <clocale>

namespace vttest {

// Checks that the asked system locale is in force, then puts the C library's numbers back to the
// C locale, as the program's start does. What keeps the locale from being in force; empty when it
// is, or when none is asked for.
inline QString StartOnTheSystemLocale() {
    const QString wanted = qEnvironmentVariable("VT_TEST_SYSTEM_LOCALE");
    if (!wanted.isEmpty()) {
        if (QLocale::system().name() != wanted)
            return "Qt's system locale is " + QLocale::system().name() + ", not " + wanted;
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        if (!numeric || !QString::fromLatin1(numeric).startsWith(wanted))
            return "the C library's locale is " + QString::fromLatin1(numeric ? numeric : "?") + ", not " +
                   wanted + " (scripts/deps makes it)";
    }
    std::setlocale(LC_NUMERIC, "C");
    return {};
}

} // namespace vttest
