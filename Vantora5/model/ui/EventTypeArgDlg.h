#pragma once
// One additional information item of an event type: its prompt and short prompt, the kind of data
// with its limits or choices, and whether it is required. The caller sets the members before
// DoModal and reads them after IDOK; nothing is written to the herd file here.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHerdDocument;
class CHelpButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CEventTypeArgDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 189 };
    // The longest choices text the herd file keeps for one item.
    static constexpr int kMaxChoicesChars = 2048;

    explicit CEventTypeArgDlg(CHerdDocument* document, QWidget* parent = nullptr);

    int m_ArgType = 1;
    std::string m_prompt;
    std::string m_shortPrompt;
    unsigned m_minLength = 0;
    unsigned m_maxLength = 50;
    int m_minValue = 0;
    int m_maxValue = 100;
    double m_minValFloat = 0.0;
    double m_maxValFloat = 100.0;
    std::string m_choices; // joined with "|"
    int m_required = 0;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void SetTypeState();
    void OnTypeClicked(int argType);
    bool ReadChoices();

    CHerdDocument* m_document;
    QLineEdit* m_promptEdit;
    QLineEdit* m_shortPromptEdit;
    QLineEdit* m_minLengthEdit;
    QLineEdit* m_maxLengthEdit;
    QLineEdit* m_minValueEdit;
    QLineEdit* m_maxValueEdit;
    QLineEdit* m_minFloatEdit;
    QLineEdit* m_maxFloatEdit;
    QPlainTextEdit* m_choicesEdit;
    QCheckBox* m_requiredCheck;
    CHelpButton* m_help;
    struct TypeButton {
        int argType;
        QRadioButton* button;
    };
    std::vector<TypeButton> m_typeButtons;
    std::vector<QLabel*> m_textLabels, m_wholeLabels, m_decimalLabels;
};
