#pragma once
// The few words the grid and property-list controls show themselves (menus, the zoom and about
// boxes). The controls link no part of the program, so they carry their own four languages and
// follow the interface language the program sets as the default locale.
#include <QString>

namespace tws {

// The text in the default locale's language (English, Spanish, Turkish or Portuguese); the English
// text itself for any other language or an unknown text.
QString ControlText(const char* english);

// Makes the standard edit menus of the controls' cells and fields (Qt's own "Cu&t", "&Paste" ...)
// speak the default locale's language as well. Installed once per program; the words are looked
// up when a menu opens, so they follow a change of language.
void InstallEditMenuTexts();

} // namespace tws
