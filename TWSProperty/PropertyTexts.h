#pragma once
// The few words the property-list control shows itself (its menu, the picker and the about box).
// The control links no part of the program, so it carries its own four languages and follows the
// interface language the program sets as the default locale. The relationship words and "True"
// and "False" are values hosts read back and stay in English.
#include <QString>

namespace twsproperty {

// The text in the default locale's language; the English text for any other language or an
// unknown text.
QString PropertyText(const char* english);

} // namespace twsproperty
