#pragma once
// Edits one protocol design in memory: its name and its sequence of event types, each due a number
// of days after the one before it. OK rewrites the design object; the protocol view saves it.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CProtocolType;
class CTWSGrid;
class CVantoraDoc;
class QLineEdit;
class QPushButton;

class CProtocolDesignDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 331 };
    CProtocolDesignDlg(CVantoraDoc* document, CProtocolType* protocol, QWidget* parent = nullptr);

    CTWSGrid& GetGrid() const { return *m_grid; }
    QLineEdit* GetNameEdit() const { return m_name; }

    // The buttons' work, on the current row of the grid.
    void OnAdd();
    void OnInsert();
    void OnRemove();

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    // Inserts a row before `row` and makes it current; a new first row is the initial event.
    void InsertStepRow(int row);
    void ShowRow(int row);

    CVantoraDoc* m_document;
    CProtocolType* m_protocol;
    CTWSGrid* m_grid;
    QLineEdit* m_name = nullptr;
    CHelpButton* m_help = nullptr;
};
