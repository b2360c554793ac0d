#pragma once
// The base of the program's dialogs. When the dialog is first shown it runs OnInitDialog: a derived
// dialog fills its controls and then calls the base, whose translation pass puts the caption, the
// labels (not pictures), the buttons and the group boxes into the interface language, except the
// controls excluded by id (a control's objectName is its id).
#include <QDialog>
#include <string>
#include <vector>

class CHelpButton;
class QHBoxLayout;
class QWidget;

// The ids (objectNames) a window keeps out of its translation pass.
class CTranslationExclusions {
public:
    void Add(int controlId) { m_names.push_back(std::to_string(controlId)); }
    void Add(const std::string& objectName) { m_names.push_back(objectName); }
    bool Contains(const QString& objectName) const;

private:
    std::vector<std::string> m_names;
};

// Translates the labels, buttons and group boxes of `window`: its own controls and those inside its
// plain containers (group boxes, frames, splitters, plain widgets, the pages of a tab widget, button
// boxes); controls of other kinds (edits, lists, pickers, hosted controls) and windows that
// translate themselves (pages, views) are left alone.
void TranslateChildControls(QWidget* window, const CTranslationExclusions& excluded);

// Makes every label of `window` that would guess its text format show its text as typed: labels
// carry herd texts (names, notes), which must never be taken for markup.
void ShowLabelsAsPlainText(QWidget* window);

class CBaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBaseDialog(int templateId, QWidget* parent = nullptr);

    // Call before the dialog is first shown.
    void ExcludeFromTranslation(int controlId) { m_excluded.Add(controlId); }
    void ExcludeFromTranslation(const std::string& objectName) { m_excluded.Add(objectName); }

    // Shows the dialog modally; IDOK (QDialog::Accepted) or IDCANCEL.
    int DoModal();
    int GetTemplateID() const { return m_templateId; }
    bool IsInitialized() const { return m_initialized; }

protected:
    // The bottom row of a dialog: a help button (objectName helpId) on the left, then the default
    // button (objectName "1", okText) and Cancel ("2", cancelText), wired to accept and reject. Without
    // okText the row has no OK at all: a dialog whose own buttons do its work keeps its own default
    // button, and Enter never meets a hidden one.
    QHBoxLayout* MakeButtonRow(CHelpButton*& help, const char* helpId, const char* okText = "OK",
                               const char* cancelText = "Cancel");

    // Runs once, before the dialog is first shown. Derived dialogs fill their controls and then call
    // the base, which translates the window; returns true.
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;

private:
    int m_templateId;
    bool m_initialized = false;
    CTranslationExclusions m_excluded;
};
