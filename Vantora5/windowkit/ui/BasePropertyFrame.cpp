/*
 * Builds the frame around a sheet supplied by a derived class, and turns a close request into
 * hiding.
 */
#include "windowkit/ui/BasePropertyFrame.h"

#include <QCloseEvent>
#include <QVBoxLayout>

CBasePropertyFrame::CBasePropertyFrame(QWidget* parent) : QWidget(parent, Qt::Tool) {}

bool CBasePropertyFrame::Create() {
    if (m_sheet)
        return true;
    std::unique_ptr<QWidget> sheet = CreatePropertySheet();
    if (!sheet)
        return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ownership passes from the unique_ptr to Qt: adding the sheet to the layout makes it a child
    // of the frame.
    m_sheet = sheet.release();
    layout->addWidget(m_sheet);
    adjustSize();
    return true;
}

void CBasePropertyFrame::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}
