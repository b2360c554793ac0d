/*
 * Gives a page its translated title at construction and translates its controls once, on first
 * show or earlier through EnsureInitialized.
 */
#include "windowkit/ui/BasePropertyPage.h"

#include "database/Messages.h"

CBasePropertyPage::CBasePropertyPage(int templateId, const std::string& caption, QWidget* parent)
    : QWidget(parent), m_templateId(templateId), m_title(QString::fromStdString(Translate(caption))) {
    setWindowTitle(m_title);
}

CBasePropertyPage::CBasePropertyPage(const std::string& caption, QWidget* parent)
    : CBasePropertyPage(0, caption, parent) {}

// Such a page has an empty title and template id 0.
CBasePropertyPage::CBasePropertyPage(QWidget* parent) : QWidget(parent) {}

bool CBasePropertyPage::OnInitDialog() {
    TranslateChildControls(this, m_excluded);
    ShowLabelsAsPlainText(this);
    return true;
}

void CBasePropertyPage::EnsureInitialized() {
    if (!m_initialized) {
        // Set first, so a nested call can't run OnInitDialog twice.
        m_initialized = true;
        OnInitDialog();
    }
}

void CBasePropertyPage::showEvent(QShowEvent* event) {
    EnsureInitialized();
    QWidget::showEvent(event);
}
