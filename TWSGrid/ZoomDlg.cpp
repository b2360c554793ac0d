/*
 * Copies the text into the edit when exec starts and back only in accept, so a cancelled dialog
 * leaves the text as it was. Position and size pass from one dialog to the next through a
 * rectangle shared by the whole file. The edit and buttons are placed by hand, first by exec and
 * then on every resize.
 */
#include "TWSGrid/ZoomDlg.h"

#include "TWSGrid/ControlTexts.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
// One per loaded library, for the life of the process.
QRect s_rememberedRect;

// The tick and cross of the two buttons, drawn rather than shipped as pictures.
QIcon MakeIcon(bool tick) {
    QPixmap normal(18, 18);
    // A new pixmap has undefined content, so it must be cleared before drawing.
    normal.fill(Qt::transparent);
    QPainter painter(&normal);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    if (tick) {
        painter.drawLine(QPointF(4, 9), QPointF(8, 13));
        painter.drawLine(QPointF(8, 13), QPointF(14, 5));
    } else {
        painter.drawLine(QPointF(5, 5), QPointF(13, 13));
        painter.drawLine(QPointF(13, 5), QPointF(5, 13));
    }
    // The painter must let go of the pixmap before the icon copies it.
    painter.end();
    return QIcon(normal);
}
} // namespace

CZoomDlg::CZoomDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_edit(new QPlainTextEdit(this)), m_ok(new QToolButton(this)), m_cancel(new QToolButton(this)) {
    setWindowTitle(QString());
    setSizeGripEnabled(true);
    m_edit->setObjectName("202");
    m_ok->setObjectName("1");
    m_cancel->setObjectName("2");
    m_ok->setIcon(MakeIcon(true));
    m_cancel->setIcon(MakeIcon(false));
    m_ok->setToolTip(tws::ControlText("OK"));
    m_cancel->setToolTip(tws::ControlText("Cancel"));
    m_ok->setFixedSize(24, 24);
    m_cancel->setFixedSize(24, 24);
    connect(m_ok, &QToolButton::clicked, this, &CZoomDlg::accept);
    connect(m_cancel, &QToolButton::clicked, this, &CZoomDlg::reject);
    resize(456, 270);
}

CZoomDlg::~CZoomDlg() {
    s_rememberedRect = geometry();
}

QRect CZoomDlg::RememberedRect() {
    return s_rememberedRect;
}

// Set m_text and m_readOnly before this call; later changes do not reach the edit.
int CZoomDlg::exec() {
    m_edit->setPlainText(m_text);
    m_edit->setReadOnly(m_readOnly);
    // With nothing remembered yet, the size from the constructor stands.
    if (!s_rememberedRect.isNull())
        setGeometry(s_rememberedRect);
    // Until this is set, resize events lay nothing out.
    m_laidOut = true;
    LayoutControls();
    m_edit->setFocus();
    const int result = QDialog::exec();
    s_rememberedRect = geometry();
    return result;
}

void CZoomDlg::accept() {
    if (!m_readOnly)
        m_text = m_edit->toPlainText();
    QDialog::accept();
}

void CZoomDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CZoomDlg::LayoutControls() {
    if (!m_laidOut)
        return;
    const QRect c = rect();
    const int w = m_ok->width();
    const int h = m_ok->height();
    // At a width of 456 with 24-pixel buttons the edit is 429 wide, 3 pixels stay free and the
    // buttons start at 432. The + 1 below is needed because right() is the last pixel inside the
    // rectangle, here 455.
    m_edit->setGeometry(c.left(), c.top(), c.width() - w - 3, c.height());
    m_ok->move(c.right() - w + 1, c.top());
    m_cancel->move(c.right() - w + 1, c.top() + h + 3);
}
