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
};

// False with the error filled when the text is not a well-formed document without a DTD.
bool ParseXmlText(const std::string& bytes, QDomDocument& document, XmlParseError& error);
