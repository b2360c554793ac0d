#pragma once
// "Update Vantora": asks the maker's web site for the latest version as soon as it opens, says
// whether a newer one exists and, when the user asks, opens the download page in the browser.
#include "windowkit/ui/BaseDialog.h"

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class CCheckForUpdatesDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CCheckForUpdatesDlg(QWidget* parent = nullptr);

    // Opens an address in the user's browser; false when no browser could be started.
    using BrowserOpener = std::function<bool(const std::string&)>;
    void SetBrowserOpener(BrowserOpener opener) { m_openBrowser = std::move(opener); }

    bool m_bDownloadStarted = false;
    bool m_bNewerVersion = false;

    QLabel* MessageArea() const { return m_message; }
    QPushButton* Button() const { return m_button; }

public slots:
    void OnCheckVersion();
    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_message = nullptr;
    QPushButton* m_button = nullptr;
    BrowserOpener m_openBrowser;
};
