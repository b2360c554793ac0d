/*
 * Keeps a document window's caption, its remembered maximised state and its closing in step with
 * the view inside it. Child and show events lead to OnUpdateFrameTitle, which first makes sure the
 * current document is watched and then writes the automatic title unless a fixed one is set. Later
 * title changes come in through the document's titleChanged signal. Two static helpers split
 * command prompts into status text and tool tip.
 */
#include "shell/ui/ChildFrame.h"

#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/ui/Document.h"

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QEvent>

platform::View* CChildFrame::GetView() const {
    // While the frame takes its view, the view is a child before it becomes the frame's widget.
    QWidget* w = widget() ? widget() : m_adopted.data();
    return dynamic_cast<platform::View*>(w);
}

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {}

CChildFrame::~CChildFrame() {
    platform::Profile::WriteInt("Startup", "MaximizeMDIChildren", isMaximized() ? 1 : 0);
}

void CChildFrame::SetFrameTitle(const std::string& title) {
    if (title.empty()) {
        // Only the flag changes here. The caption keeps its text until the next
        // OnUpdateFrameTitle.
        m_fixedTitle = false;
        return;
    }
    m_fixedTitle = true;
    setWindowTitle(QString::fromStdString(title));
}

void CChildFrame::OnUpdateFrameTitle() {
    // Done before the fixed-title check, so that the document is followed even while its title is
    // not shown.
    WatchDocument();
    if (m_fixedTitle)
        return;
    platform::View* view = GetView();
    if (view && view->GetDocument())
        setWindowTitle(QString::fromStdString(view->GetDocument()->AutomaticFrameTitle(view)));
}

void CChildFrame::WatchDocument() {
    platform::View* view = GetView();
    platform::Document* document = view ? view->GetDocument() : nullptr;
    if (document == m_watched)
        return;
    // Drops the connections from the former document to this frame, which would otherwise go on
    // changing the caption.
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = document;
    if (document) {
        connect(document, &platform::Document::titleChanged, this, &CChildFrame::OnUpdateFrameTitle);
        // Without this, the next WatchDocument would call disconnect on a deleted document.
        connect(document, &QObject::destroyed, this, [this] { m_watched = nullptr; });
    }
}

bool CChildFrame::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // The view has to be stored before OnUpdateFrameTitle runs, because GetView falls back on
        // it while widget() is still null.
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            w && dynamic_cast<platform::View*>(w))
            m_adopted = w;
        OnUpdateFrameTitle();
    } else if (event->type() == QEvent::Show) {
        OnUpdateFrameTitle();
    }
    return QMdiSubWindow::event(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    platform::View* view = GetView();
    platform::Document* document = view ? view->GetDocument() : nullptr;
    // A document decides when there is one, otherwise the view does. A frame with neither may
    // close.
    const bool mayClose = document ? document->CanCloseFrame(view) : !view || view->CanCloseView();
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::changeEvent(QEvent* event) {
    // State changes of a frame that is not visible are not stored.
    if (event->type() == QEvent::WindowStateChange && isVisible())
        platform::Profile::WriteInt("Startup", "MaximizeMDIChildren", isMaximized() ? 1 : 0);
    QMdiSubWindow::changeEvent(event);
}

std::string CChildFrame::ToolTipText(std::string_view prompt) {
    const size_t newline = prompt.find('\n');
    // "Opens a herd\nOpen" gives the tip "Open". "Opens a herd", with or without a newline at its
    // end, gives an empty one.
    if (newline == std::string_view::npos || newline + 1 == prompt.size())
        return {};
    return platform::TruncateChars(Translate(prompt.substr(newline + 1)), 79);
}

void CChildFrame::ApplyPrompt(QAction* action, std::string_view prompt) {
    if (!action)
        return;
    // Without a newline, find returns npos and substr takes the whole prompt.
    const std::string_view status = prompt.substr(0, prompt.find('\n'));
    action->setStatusTip(QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size())));
    action->setToolTip(QString::fromStdString(ToolTipText(prompt)));
}
