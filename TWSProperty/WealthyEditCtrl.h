#pragma once
// A one-line text field in which parts of the text may be bold or italic. Its content crosses the
// control's interface as plain text with the tags [B] [/B] [I] [/I].
#include <QTextEdit>

class CWealthyEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CWealthyEditCtrl(QWidget* parent = nullptr);

    QString GetMarkedText(bool withMarkup) const;
    void SetMarkedText(const QString& text, bool withMarkup);

    void ToggleBold();
    void ToggleItalic();
    // 0: none of the selection has the style, 1: all of it, 2: mixed.
    int GetBoldState() const;
    int GetItalicState() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void InsertMarkedText(const QString& text);
    int StyleState(bool bold) const;
    void ToggleStyle(bool bold);
};
