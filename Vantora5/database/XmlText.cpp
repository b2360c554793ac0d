/*
 * Decodes the bytes, scans the text once for a DTD or too much nesting, and only then builds the
 * DOM from that same text. A syntax error merely ends the scan; setContent meets it again and
 * supplies the message and line.
 */
#include "database/XmlText.h"

#include "platform/core/Text.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstring>

bool ParseXmlText(const std::string& bytes, QDomDocument& document, XmlParseError& error, int maxDepth) {
    // The text ends at the first zero byte, if there is one.
    const std::string text =
        platform::DecodeStoredText(std::string_view(bytes.data(), strnlen(bytes.data(), bytes.size())));
    const QString xml = QString::fromStdString(text);
    QXmlStreamReader scan(xml);
    int depth = 0;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        if (token == QXmlStreamReader::DTD) {
            error.reason = "document type declarations are not accepted";
            error.source = scan.text().toString().toStdString();
            error.line = static_cast<int>(scan.lineNumber());
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
        // The root has depth 1, so with maxDepth 2 a grandchild of the root is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth && maxDepth > 0) {
            error.reason = "elements are nested too deeply";
            error.line = static_cast<int>(scan.lineNumber());
            error.tooDeep = true;
            return false;
        }
    }
    QString reason;
    int line = 0, column = 0;
    if (!document.setContent(xml, &reason, &line, &column)) {
        const QStringList lines = xml.split('\n');
        error.reason = reason.toStdString();
        // Lines count from 1; a number outside the text leaves the source empty.
        error.source = line >= 1 && line <= lines.size() ? lines[line - 1].toStdString() : std::string();
        error.line = line;
        return false;
    }
    return true;
}
