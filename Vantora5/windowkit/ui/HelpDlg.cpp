/*
 * Hosts one browser view that fills a non-modal window. The browser's close command and the
 * window's own close both end in hide(), so the page survives until the window is shown again.
 */
#include "windowkit/ui/HelpDlg.h"

#include "windowkit/ui/BrowserView.h"

#include <QCloseEvent>
#include <QVBoxLayout>

CHelpDlg::CHelpDlg(QWidget* parent) : CBaseDialog(223, parent) {
    setWindowTitle("Vantora Help");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new CBrowserView(this);
    m_browser->setObjectName("1327");
    layout->addWidget(m_browser);
    m_browser->OnCommand(ID_BROWSER_CLOSE, [this] { hide(); });
    resize(508, 400);
}

void CHelpDlg::ShowPage(const std::string& path) {
    m_pagePath = path;
    m_browser->ShowFile(path);
}

void CHelpDlg::closeEvent(QCloseEvent* event) {
    // Closing hides the window; the help button shows it again.
    event->ignore();
    hide();
}
