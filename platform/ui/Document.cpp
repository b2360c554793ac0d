/*
 * Keeps documents and their views linked and opens, activates and closes the windows around them.
 * A DocTemplate builds a view, joins it to the document and places it in a frame; from then on the
 * document reaches it through its list of views. The link has two ends, the document's list and
 * the view's back pointer, and AddView, RemoveView and both destructors keep them in step. Frames
 * own their view widgets, so the document's list holds plain pointers.
 */
#include "platform/ui/Document.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

namespace platform {

View::~View() {
    // The derived parts of the view are already gone here, so slots on the signals that RemoveView
    // emits must not call its virtual methods.
    if (m_document)
        m_document->RemoveView(this);
}

QMdiSubWindow* View::GetParentFrame() {
    for (QWidget* w = GetWidget() ? GetWidget()->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}

Document::~Document() {
    // Views outlive a document only in odd shutdown orders; they must not call back into it.
    for (View* v : m_views)
        v->m_document = nullptr;
}

void Document::AddView(View* view) {
    if (!view || view->m_document == this)
        return;
    // Leaving the old document may empty it, in which case that document emits lastViewRemoved
    // before this one gains the view.
    if (view->m_document)
        view->m_document->RemoveView(view);
    view->m_document = this;
    m_views.push_back(view);
    emit titleChanged();
}

void Document::RemoveView(View* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    // A view that is not listed is ignored without a signal, so removing twice does no harm.
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_document = nullptr;
    // Emitted for any removal because the window numbers of the remaining views may shift.
    emit titleChanged();
    if (m_views.empty())
        emit lastViewRemoved();
}

void Document::UpdateAllViews(View* sender, long hint) {
    // A view may close others while it updates; work on a copy and skip the ones that left.
    const std::vector<View*> views = m_views;
    for (View* v : views)
        if (v != sender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnUpdate(sender, hint);
}

View* Document::FindView(int objectId, const std::function<bool(View*)>& kind) const {
    for (View* v : m_views)
        if (v->GetObjectID() == objectId && (!kind || kind(v)))
            return v;
    return nullptr;
}

View* Document::FindViewOfKind(const std::function<bool(View*)>& kind) const {
    for (View* v : m_views)
        if (kind(v))
            return v;
    return nullptr;
}

bool Document::ActivateView(View* view) {
    if (!view)
        return false;
    QMdiSubWindow* frame = view->GetParentFrame();
    if (!frame)
        return false;
    if (frame->isMinimized())
        frame->showNormal();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    else
        frame->activateWindow();
    return true;
}

bool Document::CanCloseAllViews() const {
    // Stops at the first refusal; views asked before it may already have saved their work.
    for (View* v : m_views)
        if (!v->CanCloseView())
            return false;
    return true;
}

void Document::CloseViews(View* keep) {
    // The flag makes CanCloseFrame agree without asking. The earlier value is restored, not false,
    // so that a CloseView called while CloseViews runs does not end the outer closing.
    const bool wasClosing = m_closingViews;
    m_closingViews = true;
    const std::vector<View*> views = m_views;
    for (View* v : views) {
        // Closing one view may remove others, so each pointer is looked up before it is used.
        if (v == keep || std::find(m_views.begin(), m_views.end(), v) == m_views.end())
            continue;
        // A view without an MDI frame is left alone and stays in the document.
        if (QMdiSubWindow* frame = v->GetParentFrame()) {
            // Deleting the frame deletes the view with it later; it leaves the document now.
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->close();
            RemoveView(v);
        }
    }
    m_closingViews = wasClosing;
}

void Document::CloseView(View* view) {
    // Only compares the pointer, so a view that has already left is not touched.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        return;
    const bool wasClosing = m_closingViews;
    m_closingViews = true;
    if (QMdiSubWindow* frame = view->GetParentFrame()) {
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->close();
    }
    // Done even without a frame, unlike in CloseViews.
    RemoveView(view);
    m_closingViews = wasClosing;
}

bool Document::CanCloseFrame(View* view) {
    if (m_closingViews)
        return true;
    // With two views open, closing one asks only that view; closing the remaining one runs
    // SaveModified first, and its refusal means the view is never asked.
    if (IsLastView(view) && !SaveModified())
        return false;
    return !view || view->CanCloseView();
}

void Document::SetTitle(const std::string& title) {
    m_title = title;
    emit titleChanged();
}

std::string Document::AutomaticFrameTitle(const View* view) const {
    if (m_views.size() < 2)
        return m_title;
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return m_title;
    // The number is the position in the list plus one. Of three views the last is ":3"; once the
    // first leaves, it becomes ":2".
    return m_title + ":" + std::to_string(it - m_views.begin() + 1);
}

DocTemplate::DocTemplate(std::string kind, ViewFactory makeView, FrameFactory makeFrame)
    : m_kind(std::move(kind)), m_makeView(std::move(makeView)), m_makeFrame(std::move(makeFrame)) {}

View* DocTemplate::OpenView(Document& document, QMdiArea& area,
                            const std::function<void(View&)>& prepare) const {
    std::unique_ptr<QWidget> widget = m_makeView ? m_makeView(document) : nullptr;
    // If the factory made nothing or a widget that is no View, widget still owns the result and
    // deletes it on return.
    auto* view = dynamic_cast<View*>(widget.get());
    if (!view)
        return nullptr;
    view->m_template = this;
    // Joined before prepare runs, so that prepare can already reach the document through the view.
    document.AddView(view);
    if (prepare)
        prepare(*view);
    std::unique_ptr<QMdiSubWindow> frame = m_makeFrame ? m_makeFrame() : std::make_unique<QMdiSubWindow>();
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Ownership passes from here to the frame and then to the area, so the view returned at the
    // end is not the caller's to delete.
    frame->setWidget(widget.release());
    QMdiSubWindow* placed = area.addSubWindow(frame.release());
    // Runs once the view sits in its frame but before it is shown, so GetParentFrame already works
    // there.
    view->OnInitialUpdate();
    placed->show();
    area.setActiveSubWindow(placed);
    return view;
}

View* DocTemplate::FindView(const Document& document, int objectId) const {
    // Compares the template's address, not its kind text: two templates with equal kinds do not
    // find each other's views.
    return document.FindView(objectId, [this](View* v) { return v->GetTemplate() == this; });
}

View* DocTemplate::ActivateOrOpenView(Document& document, QMdiArea& area, int objectId,
                                      const std::function<void(View&)>& prepare) const {
    // prepare is not run for a view that is already open. An objectId of -1 matches an open view
    // of this template that shows no object.
    if (View* open = FindView(document, objectId)) {
        Document::ActivateView(open);
        return open;
    }
    return OpenView(document, area, prepare);
}

} // namespace platform
