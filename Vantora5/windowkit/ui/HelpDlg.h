#pragma once
// The help window of a dialog: a page in a browser with Back, Forward, Save as HTML, Print and
// Close. Closing only hides it; it lives as long as its help button.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CBrowserView;

class CHelpDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CHelpDlg(QWidget* parent = nullptr);
    void ShowPage(const std::string& path);
    const std::string& GetPagePath() const { return m_pagePath; }
    CBrowserView* GetBrowser() const { return m_browser; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CBrowserView* m_browser = nullptr;
    std::string m_pagePath;
};
