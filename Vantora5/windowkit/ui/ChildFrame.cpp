/*
 * Frames a view in the workspace: it takes its title from the view's document, asks before closing
 * and keeps itself inside the area. Added children and show events look the view up again and move
 * the signal connections to its present document. The first show places the frame unless
 * SetInitialGeometry already did; m_placed records that. Afterwards layout requests and restores
 * correct the geometry through KeepInside. CascadePlace and KeepInside work from their arguments
 * alone and change no frame.
 */
#include "windowkit/ui/ChildFrame.h"

#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/ui/Document.h"

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QStyle>
#include <QTimer>
#include <algorithm>

platform::View* CChildFrame::GetView() const {
    // While the frame takes its view, the view is a child before it becomes the frame's widget.
    QWidget* w = widget() ? widget() : m_adopted.data();
    // Gives null when the contents are a plain widget that is not a View, so callers test the
    // result.
    return dynamic_cast<platform::View*>(w);
}

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {}

CChildFrame::~CChildFrame() {
    // Each frame writes the same entry, so the one that changed state or was destroyed last
    // decides the remembered value.
    platform::Profile::WriteInt("Startup", "MaximizeMDIChildren", isMaximized() ? 1 : 0);
}

void CChildFrame::SetFrameTitle(const std::string& title) {
    if (title.empty()) {
        // Just lifts the block: the automatic title is set by the next OnUpdateFrameTitle.
        m_fixedTitle = false;
        return;
    }
    m_fixedTitle = true;
    setWindowTitle(QString::fromStdString(title));
}

void CChildFrame::OnUpdateFrameTitle() {
    // Done before the fixed title is tested, so the connections follow a new document even while
    // the title is fixed.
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
    // Also drops the destroyed handler. Left connected, the old document's end would clear
    // m_watched while it points to the new one.
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = document;
    if (document) {
        connect(document, &platform::Document::titleChanged, this, &CChildFrame::OnUpdateFrameTitle);
        // m_watched is a plain pointer; clearing it keeps the disconnect above from touching a
        // deleted document.
        connect(document, &QObject::destroyed, this, [this] { m_watched = nullptr; });
    }
}

bool CChildFrame::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            w && dynamic_cast<platform::View*>(w))
            m_adopted = w;
        OnUpdateFrameTitle();
    } else if (event->type() == QEvent::Show) {
        OnUpdateFrameTitle();
    }
    const bool handled = QMdiSubWindow::event(event);
    // Contents that grow after the frame was placed (a details window once its animal is loaded)
    // make the frame grow with them; the layout has taken the new sizes by now.
    if (event->type() == QEvent::LayoutRequest && m_placed) {
        const QSize minimum = MinimumFrameSize();
        // Acts when the frame is too small for its contents, not on each layout request, so a
        // frame the user dragged partly outside is not pulled back by ordinary layout work.
        if (width() < minimum.width() || height() < minimum.height())
            KeepInWorkspace();
    }
    return handled;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    platform::View* view = GetView();
    platform::Document* document = view ? view->GetDocument() : nullptr;
    // A document is asked on behalf of its view; a view without a document is asked itself; a
    // frame without a view may close.
    const bool mayClose = document ? document->CanCloseFrame(view) : !view || view->CanCloseView();
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::changeEvent(QEvent* event) {
    // State changes of a hidden frame are not the user's choice on screen and do not reach the
    // profile.
    if (event->type() == QEvent::WindowStateChange && isVisible()) {
        platform::Profile::WriteInt("Startup", "MaximizeMDIChildren", isMaximized() ? 1 : 0);
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // The normal geometry comes back after this event: check it once it has.
        if ((old & (Qt::WindowMaximized | Qt::WindowMinimized)) && !isMaximized() && !isMinimized())
            QTimer::singleShot(0, this, [this] { KeepInWorkspace(); });
    }
    QMdiSubWindow::changeEvent(event);
}

void CChildFrame::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    if (!m_placed && mdiArea()) {
        // Set before placing, so that a show event caused by the placement itself does not place
        // the frame again. Without an area it stays unset and a later show tries again.
        m_placed = true;
        PlaceInWorkspace();
    }
}

QRect CChildFrame::Workspace() const {
    QMdiArea* area = mdiArea();
    return area ? area->viewport()->rect() : QRect();
}

QSize CChildFrame::MinimumFrameSize() const {
    return minimumSizeHint().expandedTo(minimumSize());
}

void CChildFrame::SetInitialGeometry(const QRect& geometry) {
    // Keeps the first show from cascading the frame away from this place.
    m_placed = true;
    const QRect area = Workspace();
    setGeometry(area.isEmpty() ? geometry : KeepInside(area, geometry, MinimumFrameSize()));
}

void CChildFrame::PlaceInWorkspace() {
    const QRect area = Workspace();
    if (area.isEmpty())
        return;
    // The frame opened last sets the way: maximised after a maximised one, else one step on.
    QMdiSubWindow* last = nullptr;
    // The loop runs in creation order and keeps the last match: the newest other frame that is
    // visible and not minimised.
    for (QMdiSubWindow* frame : mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (frame != this && frame->isVisible() && !frame->isMinimized())
            last = frame;
    if (last && last->isMaximized()) {
        showMaximized();
        return;
    }
    const QRect lastGeometry = last ? last->geometry() : QRect();
    // The contents' own wish, and at least half the workspace: lists and pages show more rows
    // and columns than their minimum.
    const QSize wanted = sizeHint().expandedTo(QSize(area.width() / 2, area.height() / 2));
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    setGeometry(CascadePlace(area, wanted, MinimumFrameSize(), last ? &lastGeometry : nullptr, step));
}

void CChildFrame::KeepInWorkspace() {
    const QRect area = Workspace();
    // Maximised and minimised frames keep the geometry their state gives them.
    if (area.isEmpty() || isMaximized() || isMinimized())
        return;
    const QRect inside = KeepInside(area, geometry(), MinimumFrameSize());
    if (inside != geometry())
        setGeometry(inside);
}

QRect CChildFrame::CascadePlace(const QRect& area, QSize wanted, QSize minimum, const QRect* last, int step) {
    // The minimum is applied last, so it wins over the area's size.
    const QSize size = wanted.boundedTo(area.size()).expandedTo(minimum);
    if (last) {
        // Area 1000 by 600 at 0,0, size 500 by 400, minimum 200 by 150, step 25: after a frame at
        // 300,250 the next starts at 325,275 with room for 675 by 325, and becomes 500 by 325.
        // After one at 300,450 the room is 125 high, below the minimum, so the cascade starts
        // again at the top left.
        const QPoint next = last->topLeft() + QPoint(step, step);
        // Smaller where the cascade leaves less room, as long as the contents still fit.
        const QSize room(area.right() + 1 - next.x(), area.bottom() + 1 - next.y());
        const QSize fitted = size.boundedTo(room);
        if (area.contains(next) && fitted.width() >= minimum.width() && fitted.height() >= minimum.height())
            return QRect(next, fitted);
    }
    return QRect(area.topLeft(), size);
}

QRect CChildFrame::KeepInside(const QRect& area, const QRect& geometry, QSize minimum) {
    const QSize size = geometry.size().boundedTo(area.size()).expandedTo(minimum);
    // QRect's right and bottom are the last pixel inside, hence the + 1. In an area of 1000 by 600
    // at 0,0 a 400 by 300 frame at 800,-20 moves to 600,0. The outer max lets the left and top
    // edges win when the frame is larger than the area, so its title bar stays in reach.
    const int x = std::max(area.left(), std::min(geometry.left(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(geometry.top(), area.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

std::string CChildFrame::ToolTipText(std::string_view prompt) {
    const size_t newline = prompt.find('\n');
    if (newline == std::string_view::npos || newline + 1 == prompt.size())
        return {};
    // Cut after translating, so the limit holds for the text that is shown.
    return platform::TruncateChars(Translate(prompt.substr(newline + 1)), 79);
}

void CChildFrame::ApplyPrompt(QAction* action, std::string_view prompt) {
    if (!action)
        return;
    // Without a newline find gives npos and the whole prompt is the status text.
    const std::string_view status = prompt.substr(0, prompt.find('\n'));
    // The size is passed because a string_view need not end in a null character; here the newline
    // and the tip may follow.
    action->setStatusTip(QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size())));
    action->setToolTip(QString::fromStdString(ToolTipText(prompt)));
}
