#pragma once
// The herd's test dates: lists them newest first, adds one, deletes the selected ones with their
// test-day data, and combines consecutive ones. The caller updates its views when it changed
// anything.
#include "windowkit/ui/BaseDialog.h"

class CHerdDocument;
class CHelpButton;
class QPushButton;
class QTreeWidget;

class CTestDatesDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 231 };
    explicit CTestDatesDlg(CHerdDocument* document, QWidget* parent = nullptr);

    bool IsChanged() const { return m_changed; }
    QTreeWidget* GetList() const { return m_list; }

    void OnNewDate();
    void OnDelete();
    void OnCombine();

protected:
    bool OnInitDialog() override;

private:
    void FillList();
    void UpdateButtons();

    CHerdDocument* m_document;
    bool m_changed = false;
    QTreeWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_combine;
    CHelpButton* m_help;
};
