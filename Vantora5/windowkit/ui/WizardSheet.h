#pragma once
// A property sheet in wizard mode: one page at a time with Back, Next, Finish and Cancel below it.
// The window shows the caption of the current page. Each page chooses its buttons when it becomes
// current (SetWizardButtons); leaving a page by Back or Next, and Finish, go through the page's
// checks first.
#include "windowkit/ui/BaseDialog.h"

#include <vector>

class CBasePropertyPage;
class CHelpButton;
class QLabel;
class QPushButton;
class QStackedWidget;

// Which buttons a page offers.
enum WizardButtons { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4 };

// The buttons' control ids, as the pages' tests find them.
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

class CWizardSheet : public CBaseDialog {
    Q_OBJECT
public:
    explicit CWizardSheet(const std::string& caption, QWidget* parent = nullptr);

    // The sheet shows its pages in the order they are added; it does not own them until they are
    // added (then as child widgets).
    void AddPage(CBasePropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetActiveIndex() const { return m_active; }
    CBasePropertyPage* GetActivePage() const;

    // A picture on the left of the pages (an SVG of the program's icons).
    void SetBannerImage(const QString& svgResource);

    void SetWizardButtons(int buttons);
    void SetFinishText(const std::string& text);
    // Makes a page current without the checks of the page in front (a wizard that skips pages).
    void SetActivePage(int index);
    void ShowCancelButton(bool show);
    // The help button below the pages, on the wizard's topic; a wizard without one shows none.
    void SetHelpTopic(const std::string& topic);
    CHelpButton* GetHelpButton() const { return m_help; }

    // The sheet a page is shown in, or none.
    static CWizardSheet* Of(QWidget* page);

protected:
    bool OnInitDialog() override;

private:
    void Activate(int index);
    void GoBack();
    void GoNext();
    void Finish();

    std::vector<CBasePropertyPage*> m_pages;
    int m_active = -1;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_banner = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    CHelpButton* m_help = nullptr;
};
