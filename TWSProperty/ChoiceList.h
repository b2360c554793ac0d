#pragma once
// The text forms of choice lists: a choice row's list (items end at TAB while one remains, then at
// "|"), the multi-choice list ("|" only) and the picked items read back.
#include <QString>
#include <QStringList>

namespace twsproperty {

// Items of a choice row's list. An empty item between two separators is kept; what follows the last
// separator is an item only when it is not empty.
QStringList SplitChoiceList(const QString& text);
// Items of a multi-choice list: split at every "|" with the same rule for empty items.
QStringList SplitMultiChoices(const QString& text);
// Items joined by "|".
QString JoinChoices(const QStringList& items);
// The items ordered as a sorted list shows them: letter case ignored, then the exact text.
QStringList SortedChoices(QStringList items);

} // namespace twsproperty
