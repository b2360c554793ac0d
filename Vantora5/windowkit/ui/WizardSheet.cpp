/*
 * Lays out the wizard's window and moves between its pages. m_pages holds the order, and m_active
 * is the index of the page in front, -1 until the first is shown. Every change of page ends in
 * Activate, whether it comes from OnInitDialog, Back, Next or SetActivePage. The button handlers
 * ask the current page first and stay on it when it returns false.
 */
#include "windowkit/ui/WizardSheet.h"

#include "database/Messages.h"
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/HelpButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

CWizardSheet::CWizardSheet(const std::string& caption, QWidget* parent) : CBaseDialog(0, parent) {
    setWindowTitle(QString::fromStdString(caption));
    m_stack = new QStackedWidget(this);
    m_banner = new QLabel(this);
    m_banner->setObjectName("banner");
    m_banner->hide();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_back = new QPushButton("< &Back", this);
    m_back->setObjectName(QString::number(ID_WIZBACK));
    m_next = new QPushButton("&Next >", this);
    m_next->setObjectName(QString::number(ID_WIZNEXT));
    m_finish = new QPushButton("Finish", this);
    m_finish->setObjectName(QString::number(ID_WIZFINISH));
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("2");
    m_help = new CHelpButton(this);
    m_help->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_banner, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(m_stack, 1);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CWizardSheet::GoBack);
    connect(m_next, &QPushButton::clicked, this, &CWizardSheet::GoNext);
    connect(m_finish, &QPushButton::clicked, this, &CWizardSheet::Finish);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The stack becomes the page's parent and so its owner; m_pages only borrows the pointer.
void CWizardSheet::AddPage(CBasePropertyPage* page) {
    m_pages.push_back(page);
    m_stack->addWidget(page);
}

CBasePropertyPage* CWizardSheet::GetActivePage() const {
    return m_active >= 0 && m_active < GetPageCount() ? m_pages[m_active] : nullptr;
}

CWizardSheet* CWizardSheet::Of(QWidget* page) {
    // The search climbs through all ancestors, because a page's direct parent is the stack and not
    // the sheet.
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* sheet = qobject_cast<CWizardSheet*>(w))
            return sheet;
    return nullptr;
}

// Finish takes the place of Next: when both bits are set, only Finish is shown. With PSWIZB_BACK |
// PSWIZB_FINISH (5), Back is enabled, Next is hidden and Enter presses Finish; with 3, Back and
// Next are enabled.
void CWizardSheet::SetWizardButtons(int buttons) {
    m_back->setEnabled(buttons & PSWIZB_BACK);
    m_next->setVisible(!(buttons & PSWIZB_FINISH));
    m_next->setEnabled(buttons & PSWIZB_NEXT);
    m_finish->setVisible(buttons & PSWIZB_FINISH);
    QPushButton* primary = (buttons & PSWIZB_FINISH) ? m_finish : m_next;
    primary->setDefault(true);
}

void CWizardSheet::SetBannerImage(const QString& svgResource) {
    QSvgRenderer svg(svgResource);
    if (!svg.isValid())
        return;
    const qreal scale = devicePixelRatioF();
    // The picture is made in device pixels to stay sharp on a scaled screen: a default size of 100
    // x 200 at ratio 2 gives 200 x 400 pixels. With the ratio set on the pixmap, the painter below
    // still works in the unscaled size.
    QPixmap picture(svg.defaultSize() * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(svg.defaultSize())));
    painter.end();
    m_banner->setPixmap(picture);
    m_banner->show();
}

void CWizardSheet::SetFinishText(const std::string& text) {
    m_finish->setText(QString::fromStdString(text));
}

void CWizardSheet::SetActivePage(int index) {
    if (index >= 0 && index < GetPageCount())
        Activate(index);
}

void CWizardSheet::ShowCancelButton(bool show) {
    m_cancel->setVisible(show);
}

void CWizardSheet::SetHelpTopic(const std::string& topic) {
    m_help->SetHelpTopic(topic);
    m_help->setVisible(!topic.empty());
}

// Pages have to be added before the dialog is initialised for the first of them to come up by
// itself.
bool CWizardSheet::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    if (!m_pages.empty())
        Activate(0);
    return true;
}

// The order matters. m_active is set first, so a page that asks the sheet for the active page gets
// itself, and the page is initialised before it is told that it is active. OnSetActive comes last,
// so buttons, a title or another page it sets are not overwritten here.
void CWizardSheet::Activate(int index) {
    m_active = index;
    CBasePropertyPage* page = m_pages[index];
    m_stack->setCurrentWidget(page);
    page->EnsureInitialized();
    // The window shows the caption of the page in front.
    if (!page->GetTitle().isEmpty())
        setWindowTitle(page->GetTitle());
    page->OnSetActive();
}

void CWizardSheet::GoBack() {
    if (m_active > 0 && GetActivePage()->OnWizardBack())
        Activate(m_active - 1);
}

// On the last page nothing happens: with three pages and m_active 2, 3 < 3 is false. m_active is
// read again after the page's check, so a page that jumps with SetActivePage during the check must
// return false.
void CWizardSheet::GoNext() {
    if (m_active + 1 < GetPageCount() && GetActivePage()->OnWizardNext())
        Activate(m_active + 1);
}

void CWizardSheet::Finish() {
    // Only the page in front is asked; the dialog stays open when it refuses or when there is no
    // page.
    if (GetActivePage() && GetActivePage()->OnWizardFinish())
        accept();
}
