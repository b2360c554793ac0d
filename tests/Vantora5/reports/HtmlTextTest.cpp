#include "reports/HtmlText.h"

#include <gtest/gtest.h>

TEST(HtmlText, EscapeHTMLTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Daisy 2nd", "Daisy 2nd"},
        // Markup and script in a name show as written.
        {"<b>Daisy</b>", "&lt;b&gt;Daisy&lt;/b&gt;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        // Quotes cannot end an attribute value, in either kind of quotes.
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"O'Brien's cows", "O&#39;Brien&#39;s cows"},
        {"\" onclick=\"x()", "&quot; onclick=&quot;x()"},
        // Ampersands, also ones that already look like references, are written as text.
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"&amp;", "&amp;amp;"},
        {"&nbsp;", "&amp;nbsp;"},
        {"5 < 6 > 4", "5 &lt; 6 &gt; 4"},
        // Non-ASCII letters stay UTF-8: the page declares UTF-8.
        {"Granja Peña", "Granja Peña"},
        {"Çiftlik ışık ğüş", "Çiftlik ışık ğüş"},
        {"Leite e manteiga — 3°C", "Leite e manteiga — 3°C"},
        {"牛 🐄", "牛 🐄"},
        {"Señor <Ñ>", "Señor &lt;Ñ&gt;"},
        // White space and line ends are kept; turning them into markup is the caller's choice.
        {"line 1\nline 2\t ", "line 1\nline 2\t "},
        // An older 8-bit text is read as Windows-1252.
        {"Pe\xF1"
         "a & \x80",
         "Peña &amp; €"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(EscapeHTML(text), expected) << text;
}
