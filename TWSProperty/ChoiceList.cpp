/*
 * Cuts separated text into items, joins items again and sorts them; the functions keep no state.
 */
#include "TWSProperty/ChoiceList.h"

#include <algorithm>

namespace twsproperty {

namespace {

QStringList Split(const QString& text, bool tabFirst) {
    QStringList items;
    QString rest = text;
    for (;;) {
        // TAB is looked for afresh on each pass: "a|b", TAB, "c|d" gives "a|b", then "c" and "d",
        // as no TAB is left.
        qsizetype end = tabFirst ? rest.indexOf(QLatin1Char('\t')) : -1;
        if (end < 0)
            end = rest.indexOf(QLatin1Char('|'));
        if (end < 0)
            break;
        items << rest.left(end);
        rest = rest.mid(end + 1);
    }
    // So "a||b|" gives "a", an empty item and "b".
    if (!rest.isEmpty())
        items << rest;
    return items;
}

} // namespace

QStringList SplitChoiceList(const QString& text) {
    return Split(text, true);
}

QStringList SplitMultiChoices(const QString& text) {
    return Split(text, false);
}

QString JoinChoices(const QStringList& items) {
    return items.join(QLatin1Char('|'));
}

QStringList SortedChoices(QStringList items) {
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        // The exact comparison breaks ties, so "b", "a", "A" always sorts to "A", "a", "b".
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return items;
}

} // namespace twsproperty
