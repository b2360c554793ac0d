#pragma once
// The few words the grid and property-list controls show themselves (menus, the zoom and about
// boxes). The controls link no part of the program, so they carry their own four languages and
// follow the interface language the program sets as the default locale.
#include <QString>

namespace tws {

// The text in the default locale's language (English, Spanish, Turkish or Portuguese); the English
// text itself for any other language or an unknown text.
QString ControlText(const char* english);

} // namespace tws
