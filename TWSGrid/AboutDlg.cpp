/*
 * Shows an icon painted in code beside a translated version line, with an OK button that closes
 * the box through accept.
 */
#include "TWSGrid/AboutDlg.h"

#include "TWSGrid/ControlTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The control's icon: a small table with a header row.
QPixmap GridIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.fillRect(2, 4, 28, 24, Qt::white);
    painter.fillRect(2, 4, 28, 6, QColor(0, 0, 128));
    painter.setPen(Qt::gray);
    // Rows are ruled at y = 16 and 22. Columns follow at x = 11, 20 and 29, starting at y = 10,
    // just under the header that fills y 4 to 9.
    for (int y = 16; y < 28; y += 6)
        painter.drawLine(2, y, 29, y);
    for (int x = 11; x < 30; x += 9)
        painter.drawLine(x, 10, x, 27);
    painter.setPen(Qt::black);
    // Drawn last so that the black frame, x 2 to 29 and y 4 to 27, covers the ends of the grey
    // lines.
    painter.drawRect(2, 4, 27, 23);
    return icon;
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tws::ControlText("About TWSGrid Control"));
    auto* icon = new QLabel(this);
    icon->setPixmap(GridIcon());
    auto* text = new QLabel(tws::ControlText("TWSGrid Control, Version 1.0"), this);
    text->setObjectName("AboutText");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tws::ControlText("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Has no parent until addLayout hands it to the dialog's layout.
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
