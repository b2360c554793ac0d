#pragma once
// The quick search: a list view whose list is built from the text the user types, looked for in
// the properties chosen in the options (kept in the user's profile). The search list belongs to
// the view and is never saved; Design and Save do not apply. The selected animals are the list
// view's (GetSelectedIDs).
#include "reports/ui/QueryView.h"
#include "windowkit/ui/BaseDialog.h"

#include <memory>

class CMyCheckListBox;
class CQuery;
class QLineEdit;
class QPushButton;

class CSearchView : public CQueryView {
    Q_OBJECT
public:
    static constexpr int kFormID = 242;
    explicit CSearchView(QWidget* parent = nullptr);
    ~CSearchView() override;

    void OnInitialUpdate() override;
    void GenerateList() override;
    bool CanCloseView() override { return true; }

    // What the user typed; each change builds the search list anew and shows its animals.
    void OnSearchTextChanged();
    void OnOptions();

    QLineEdit* GetSearchEdit() const { return m_edit; }
    QPushButton* GetOptionsButton() const { return m_options; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_options;
    std::unique_ptr<CQuery> m_search;
};

// Chooses the one to three properties the quick search looks in.
class CQuickSearchOptionsDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 338 };
    CQuickSearchOptionsDlg(CVantoraDoc* document, QWidget* parent = nullptr);
    CMyCheckListBox* GetList() const { return m_list; }
    // The English names of the listed properties, in list order.
    const std::vector<std::string>& GetNames() const { return m_names; }
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    void AddProperty(const std::string& name);
    CVantoraDoc* m_document;
    CMyCheckListBox* m_list;
    std::vector<std::string> m_names;
};
