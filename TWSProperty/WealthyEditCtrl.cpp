/*
 * Translates between tagged text and the character formats of a text document, and holds the field
 * to one line. SetMarkedText hands tagged input to InsertMarkedText, which turns tags into
 * formats; GetMarkedText walks the characters and writes a tag wherever the format changes. The
 * toggles ask StyleState what the selection looks like and then change one property. Reading goes
 * through separate cursors, so the user's selection stays put.
 */
#include "TWSProperty/WealthyEditCtrl.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Weights between normal and bold count as bold too.
bool IsBold(const QTextCharFormat& f) {
    return f.fontWeight() > QFont::Normal;
}

// Sets the four properties outright, because an unset one would fall back to the document's
// default font.
QTextCharFormat PlainFormat() {
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    return f;
}

} // namespace

CWealthyEditCtrl::CWealthyEditCtrl(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Matches sizeHint(), whose last 2 pixels are this margin above and below the line: a font
    // height of 16 and a frame of 1 give 20.
    document()->setDocumentMargin(1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CWealthyEditCtrl::sizeHint() const {
    return {QTextEdit::sizeHint().width(), fontMetrics().height() + 2 * frameWidth() + 2};
}

void CWealthyEditCtrl::keyPressEvent(QKeyEvent* event) {
    // One line only: Enter belongs to the dialog around the control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CWealthyEditCtrl::insertFromMimeData(const QMimeData* source) {
    QString text = source->text();
    // The pair must go first; otherwise one Windows line break would become two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    textCursor().insertText(text);
}

QString CWealthyEditCtrl::GetMarkedText(bool withMarkup) const {
    QString plain = document()->toPlainText();
    // Swaps one character for one, so index i in plain remains document position i in the loop
    // below.
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!withMarkup)
        return plain;

    // A separate cursor reads the formats, so the user's selection and the view stay as they are.
    QTextCursor reader(document());
    // An empty document has no character to read, so the typing format stands in: with bold
    // switched on, an empty field yields [B][/B].
    const QTextCharFormat first = document()->isEmpty() ? currentCharFormat() : reader.charFormat();
    QString out;
    bool bold = IsBold(first);
    bool italic = first.fontItalic();
    if (bold)
        out += QLatin1String("[B]");
    if (italic)
        out += QLatin1String("[I]");
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // charFormat() describes the character before the cursor, so the cursor must end at i + 1
        // to report character i. For "ab" with a bold b the result is a[B]b[/B].
        reader.setPosition(int(i));
        reader.setPosition(int(i + 1), QTextCursor::KeepAnchor);
        const QTextCharFormat f = reader.charFormat();
        if (IsBold(f) != bold) {
            bold = !bold;
            out += bold ? QLatin1String("[B]") : QLatin1String("[/B]");
        }
        if (f.fontItalic() != italic) {
            italic = !italic;
            out += italic ? QLatin1String("[I]") : QLatin1String("[/I]");
        }
        out += plain.at(i);
    }
    // The closing order is fixed, whatever was opened first. InsertMarkedText treats bold and
    // italic as independent switches, so crossed tags read back correctly.
    if (bold)
        out += QLatin1String("[/B]");
    if (italic)
        out += QLatin1String("[/I]");
    return out;
}

void CWealthyEditCtrl::SetMarkedText(const QString& text, bool withMarkup) {
    clear();
    // Without markup, brackets are ordinary text and "[B]" appears literally.
    if (withMarkup) {
        InsertMarkedText(text);
    } else {
        QTextCursor cursor(document());
        cursor.insertText(text, PlainFormat());
    }
    // Text typed after the end starts plain.
    setCurrentCharFormat(PlainFormat());
}

void CWealthyEditCtrl::InsertMarkedText(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format = PlainFormat();
    QString rest = text;
    for (qsizetype open = rest.indexOf(QLatin1Char('[')); open >= 0; open = rest.indexOf(QLatin1Char('['))) {
        if (open > 0)
            cursor.insertText(rest.left(open), format);
        // Dropping the bracket before looking for its partner shortens rest on each pass, so the
        // loop ends even on unclosed input.
        rest = rest.mid(open + 1);
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close <= 0)
            continue; // no tag: only the "[" goes
        // Tags match in either case, and an unknown one vanishes without changing the format:
        // "a[b]c[Z]d" inserts a plain, then c and d in bold.
        const QString tag = rest.left(close).toUpper();
        if (tag == QLatin1String("B"))
            format.setFontWeight(QFont::Bold);
        else if (tag == QLatin1String("/B"))
            format.setFontWeight(QFont::Normal);
        else if (tag == QLatin1String("I"))
            format.setFontItalic(true);
        else if (tag == QLatin1String("/I"))
            format.setFontItalic(false);
        rest = rest.mid(close + 1);
    }
    if (!rest.isEmpty())
        cursor.insertText(rest, format);
}

// With no selection the answer is the format that typed text would take, so it is 0 or 1 and never
// 2.
int CWealthyEditCtrl::StyleState(bool bold) const {
    const QTextCursor selection = textCursor();
    auto has = [bold](const QTextCharFormat& f) { return bold ? IsBold(f) : f.fontItalic(); };
    if (!selection.hasSelection())
        return has(currentCharFormat()) ? 1 : 0;
    QTextCursor reader(document());
    int withStyle = 0;
    int without = 0;
    // selectionStart() is the lower end even when the user selected backwards.
    for (int i = selection.selectionStart(); i < selection.selectionEnd(); ++i) {
        reader.setPosition(i);
        reader.setPosition(i + 1, QTextCursor::KeepAnchor);
        (has(reader.charFormat()) ? withStyle : without)++;
    }
    if (withStyle && without)
        return 2;
    return withStyle ? 1 : 0;
}

int CWealthyEditCtrl::GetBoldState() const {
    return StyleState(true);
}

int CWealthyEditCtrl::GetItalicState() const {
    return StyleState(false);
}

void CWealthyEditCtrl::ToggleStyle(bool bold) {
    // Uniform in the style: invert it; mixed: set it.
    const bool on = StyleState(bold) != 1;
    // Holds just the property to change, so merging it leaves the other style alone. With a
    // selection it restyles that text; without one it affects what is typed next.
    QTextCharFormat change;
    if (bold)
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else
        change.setFontItalic(on);
    mergeCurrentCharFormat(change);
}

void CWealthyEditCtrl::ToggleBold() {
    ToggleStyle(true);
}

void CWealthyEditCtrl::ToggleItalic() {
    ToggleStyle(false);
}
