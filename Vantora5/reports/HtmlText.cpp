/*
 * Converts a text to UTF-8 and replaces the HTML special characters in a single pass.
 */
#include "reports/HtmlText.h"

#include "platform/core/Text.h"

std::string EscapeHTML(std::string_view text) {
    const std::string utf8 = platform::DecodeStoredText(text);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    // Going byte by byte is enough, since the bytes of a multi-byte UTF-8 character never equal
    // these ASCII characters.
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
