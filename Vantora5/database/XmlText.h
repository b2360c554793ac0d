#pragma once
// XML from outside the program (service replies, transfer files) read into a DOM. The bytes are
// UTF-8, or Windows-1252 where they are not. A document type declaration is refused before the
// document is parsed, so no entity can name a file or grow without bound.
#include <QDomDocument>
#include <string>

struct XmlParseError {
    std::string reason;
    std::string source; // the text of the line where parsing stopped
    int line = 0;
    bool tooDeep = false; // elements nested deeper than the caller allows
};

// False with the error filled when the text is not a well-formed document without a DTD, or (with
// maxDepth above 0) when its elements nest deeper than maxDepth; both are found before the
// document is built, so a file made of nothing but nesting costs no more than reading it once.
bool ParseXmlText(const std::string& bytes, QDomDocument& document, XmlParseError& error, int maxDepth = 0);
