#pragma once
// The base of the herd's windows that show a page the program writes (the pedigree, the calendar):
// a web view over the page with the view's own bar of buttons below it. The page is a file of the
// private temporary folder that the view owns: a new page replaces it and closing the view removes
// it. Links the user follows on the page go to the view.
#include "platform/core/TempFiles.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ViewToolBar.h"

#include <string>

class QToolBar;
class QUrl;
class QWebEngineView;

class CPageView : public CBaseView {
    Q_OBJECT
public:
    CPageView(int formId, const char* toolbarId, std::initializer_list<ViewToolButton> buttons,
              QWidget* parent = nullptr);
    ~CPageView() override;

    // A link the user followed on the page; true when the view took it (the page stays).
    virtual bool OnLink(const QUrl& url) = 0;

    const std::string& GetPageFile() const { return m_page.Path(); }
    bool HasPage() const { return m_page.IsValid(); }
    QWebEngineView* GetWebView() const { return m_web; }
    QToolBar* GetToolBar() const { return m_toolbar; }

protected:
    // Shows the page and owns it from now on; the page shown before goes.
    void ShowPage(platform::TemporaryFile page);
    void UpdateToolBar();
    // The full path of a picture that stands beside the program, or empty when it is missing.
    static std::string ProgramPicture(const char* name);

private:
    QWebEngineView* m_web = nullptr;
    QToolBar* m_toolbar = nullptr;
    platform::TemporaryFile m_page;
};
