/*
 * Paints the question-mark button and runs its help window. A click finds the topic's page under
 * the help folder, creates the window on first use, places it where the screen has room beside the
 * dialog and shows the page. Later clicks bring the same window back.
 */
#include "windowkit/ui/HelpButton.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "platform/core/Profile.h"
#include "windowkit/ui/HelpDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <filesystem>

// Each lookup passes the previous answer as its default, so the user's setting wins over the
// machine's, and that over the installed folder. An empty setting falls back to the installed
// folder, which also makes the back() call valid.
std::string GetHelpFolder() {
    std::string installed = QCoreApplication::applicationDirPath().toStdString() + "/help";
    if (!std::filesystem::exists(installed))
        installed = QCoreApplication::applicationDirPath().toStdString() + "/../share/vantora/help";
    std::string folder = platform::Profile::GetMachineString("Settings", "HelpFolder", installed);
    folder = platform::Profile::GetString("Settings", "HelpFolder", folder);
    if (folder.empty())
        folder = installed;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string FindHelpPage(const std::string& topic, int language) {
    const std::string folder = GetHelpFolder();
    // Every language other than Spanish uses the English folder.
    const std::string page = folder + (language == kSpanish ? "Spanish/" : "English/") + topic + ".htm";
    if (std::filesystem::exists(page))
        return page;
    const std::string english = folder + "English/" + topic + ".htm";
    return std::filesystem::exists(english) ? english : std::string();
}

CHelpButton::CHelpButton(QWidget* parent) : QPushButton(parent) {
    setObjectName("3");
    setFixedSize(24, 24);
    setToolTip("?");
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

// The dialog may have destroyed the window first, as its parent; the QPointer is then null and the
// delete does nothing. Without a dialog the window has no parent, so it must be deleted here.
CHelpButton::~CHelpButton() { delete m_window; }

void CHelpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    QRect r = rect().adjusted(2, 2, -2, -2);
    if (isDown())
        r.translate(1, 1);
    QFont font("Arial");
    font.setBold(true);
    // The 24-pixel button leaves a height of 20 and so a 19-pixel letter; the minimum of 1 keeps
    // the size valid.
    font.setPixelSize(std::max(1, r.height() - 1));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A black copy one pixel down and right forms the shadow, so it must be drawn before the
    // yellow letter.
    painter.drawText(r.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, "?");
    painter.setPen(QColor(255, 255, 0));
    painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop, "?");
}

// Tries right, left, above and below in that order and takes the first side with enough room: a
// fifth of the area's width or a quarter of its height. In a 1920x1040 area at the origin, a
// 600x400 dialog at (400, 200) leaves 920 pixels on the right, above the needed 384, giving a
// 920x840 window at (1000, 200).
QRect CHelpButton::PlaceBeside(const QRect& r, const QRect& w) {
    // Edges are computed as left + width because QRect::right() is one pixel less.
    const int right = w.left() + w.width(), bottom = w.top() + w.height();
    const int rRight = r.left() + r.width(), rBottom = r.top() + r.height();
    if (right - rRight >= w.width() / 5)
        return QRect(rRight, r.top(), right - rRight, bottom - r.top());
    if (r.left() - w.left() >= w.width() / 5)
        return QRect(w.left(), r.top(), r.left() - w.left(), bottom - r.top());
    if (r.top() - w.top() >= w.height() / 4)
        return QRect(r.left(), w.top(), right - r.left(), r.top() - w.top());
    if (bottom - rBottom >= w.height() / 4)
        return QRect(r.left(), rBottom, right - r.left(), bottom - rBottom);
    // No side has room: beside the dialog's right half, as tall as the dialog.
    const int left = r.left() + r.width() / 2;
    return QRect(left, r.top(), right - left, r.height());
}

void CHelpButton::OnClicked() {
    if (m_topic.empty()) {
        TranslatedMessageBox("No help topic is associated with this dialog.");
        return;
    }
    // window() returns the button itself when it has no parent window; there is then no dialog to
    // stand beside.
    QWidget* dialog = window() != this ? window() : nullptr;
    const std::string title = dialog && !dialog->windowTitle().isEmpty() ? dialog->windowTitle().toStdString() : "Help";
    // Shown as it stands, without looking the page up again.
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A window of the dialog's own: a modal dialog leaves it usable beside itself, it stays in front
    // of the dialog, and it goes when the dialog does.
    m_window = new CHelpDlg(dialog);
    QApplication::restoreOverrideCursor();
    if (dialog) {
        const QScreen* screen = dialog->screen() ? dialog->screen() : QApplication::primaryScreen();
        if (screen) {
            // Its frame, like the dialog's, lies inside the work area.
            const QRect frame = dialog->frameGeometry(), inner = dialog->geometry();
            // setGeometry takes the area inside the frame, so the dialog's own frame widths are
            // subtracted, on the assumption that both windows have alike frames.
            const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
            m_window->setGeometry(PlaceBeside(frame, screen->availableGeometry()).marginsRemoved(margins));
        }
    }
    m_window->setWindowTitle(QString::fromStdString(FormatTranslated("Help on %s", title.c_str())));
    const std::string page = FindHelpPage(m_topic, GetInterfaceLanguage());
    if (page.empty()) {
        TranslatedMessageBox("No help file was found for this topic.");
        return;
    }
    m_window->ShowPage(page);
    m_window->show();
}
