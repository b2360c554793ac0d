#include "animaldetails/PicturePage.h"

#include "database/Messages.h"
#include "reports/HtmlText.h"

namespace {
// The path as the image's address relative to a local page: HTML's special characters become
// references, and the characters an address would read as its own syntax are percent-encoded so a
// file named "a#1.jpg" or "50%.png" is still found.
std::string PictureAddress(std::string_view path) {
    std::string address;
    for (char c : path) {
        switch (c) {
        case '%': address += "%25"; break;
        case '#': address += "%23"; break;
        case '?': address += "%3F"; break;
        default: address += c;
        }
    }
    return EscapeHTML(address);
}
} // namespace

const std::vector<const char*>& PictureScalingNames() {
    static const std::vector<const char*> names{"Full Size", "Fit Width", "Fit Height", "Fit Both"};
    return names;
}

std::string PicturePageHtml(std::string_view pictureFile, int scaling, bool fileExists) {
    std::string html = "<html>\n<body bgcolor=\"#FFFFFF\" style=\"margin: 0;\">\n";
    if (pictureFile.empty()) {
        html += "<br>&nbsp;&nbsp;&nbsp;&nbsp;" + EscapeHTML(Translate("No picture found.")) + "\n";
    } else if (!fileExists) {
        html += EscapeHTML(FormatTranslated("Picture file %s not found.", std::string(pictureFile).c_str())) +
                "\n";
    } else {
        static const char* const sizes[] = {"", " width=\"100%\"", " height=\"100%\"",
                                            " width=\"100%\" height=\"100%\""};
        const int at = scaling >= kPictureFullSize && scaling <= kPictureFitBoth ? scaling : kPictureFitBoth;
        html += "<p><img src=\"" + PictureAddress(pictureFile) + "\"" + sizes[at] + "></p>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}
