#pragma once
// Herd texts on printed pages. Anything read from the herd file, typed by a user or taken from an
// outside file passes through EscapeHTML before it is mixed with a page's own markup, so that a
// name such as "<b>Daisy" or "Tom & Jerry" shows as written and never becomes markup or script.
#include <string>
#include <string_view>

// "&", "<", ">", '"' and "'" become character references (safe in element text and in attribute
// values between double or single quotes); every other character is kept, since pages are UTF-8.
// A text that is not valid UTF-8 is read as Windows-1252, as the program reads older files.
std::string EscapeHTML(std::string_view text);
