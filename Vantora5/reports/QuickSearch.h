#pragma once
// The quick search's list: the typed text looked for in up to three animal properties, each as its
// own OR group together with "In Herd is not No", so animals that left the herd are never found.
// Whole-number properties are matched exactly (the text's leading number), the others as texts
// that begin with it, letter case ignored (a choice such as Group by its shown text).
#include <string>
#include <vector>

class CQuery;
class CQueryFieldDefList;

// Replaces the list's conditions; a property name without a catalogue entry adds none.
void BuildQuickSearchList(CQuery& list, const CQueryFieldDefList& catalogue,
                          const std::vector<std::string>& propertyNames, const std::string& text);
