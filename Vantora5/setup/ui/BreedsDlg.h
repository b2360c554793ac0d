#pragma once
// The breeds of the herd's species: each Add and Remove is stored at once, Close ends the dialog.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVantoraDoc;
class QLineEdit;
class QListWidget;
class QPushButton;

class CBreedsDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 283 };
    CBreedsDlg(CVantoraDoc* document, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void OnAdd();
    void OnRemove();

    CVantoraDoc* m_document;
    QListWidget* m_list;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_close;
    CHelpButton* m_help;
};
