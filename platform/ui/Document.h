#pragma once
// The document/view frame: a document holds the data one or more views show; views are told of
// changes with a hint; a template makes the frame and view of one kind of window on a document.
#include "platform/ui/CommandTarget.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace platform {

class Document;

// The view side of a window; the view widget inherits it beside its QWidget class.
class View : public CommandTarget {
public:
    View() = default;
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Document* GetDocument() const { return m_document; }
    virtual QWidget* GetWidget() = 0;

    // The identifier of the object the view shows, -1 for none; the document finds open views of
    // an object by it.
    virtual int GetObjectID() const { return -1; }
    // Whether the view may close now: a view holding unsaved work asks its user or saves it, and
    // answers false when it must stay open.
    virtual bool CanCloseView() { return true; }
    // Whether the view holds work its user has not saved. Only a question: nothing is saved or
    // asked.
    virtual bool HasUnsavedWork() const { return false; }
    // Called once, after the view was placed in its frame.
    virtual void OnInitialUpdate() {}
    // The document's data changed; `sender` is the view that caused it (never told itself).
    virtual void OnUpdate(View* sender, long hint) {
        (void)sender;
        (void)hint;
    }
    // The view became (true) or stopped being (false) the active view of the main window.
    virtual void OnActivateView(bool activate) { (void)activate; }

    // The MDI frame around the view, or null.
    QMdiSubWindow* GetParentFrame();
    // The template that made the view, or null.
    const class DocTemplate* GetTemplate() const { return m_template; }

private:
    friend class Document;
    friend class DocTemplate;
    Document* m_document = nullptr;
    const DocTemplate* m_template = nullptr;
};

class Document : public QObject, public CommandTarget {
    Q_OBJECT
public:
    Document() = default;
    ~Document() override;

    // A view joins the document (a view belongs to one document at a time).
    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& GetViews() const { return m_views; }

    // Tells every view but `sender` that the data changed.
    void UpdateAllViews(View* sender, long hint);

    // The first open view that shows `objectId` and passes `kind` (any view when `kind` is empty).
    View* FindView(int objectId, const std::function<bool(View*)>& kind = {}) const;
    // The first open view that passes `kind`.
    View* FindViewOfKind(const std::function<bool(View*)>& kind) const;
    // Brings the view's frame to the front; false when it has none.
    static bool ActivateView(View* view);

    // Asks every view whether it may close; false at the first refusal.
    bool CanCloseAllViews() const;
    // Closes the frames of every view but `keep`, without asking anything. A closed view leaves the
    // document at once: no later update reaches it while its frame goes.
    void CloseViews(View* keep = nullptr);
    // Closes the frame of one view without asking it (its object is gone); it leaves the document
    // at once.
    void CloseView(View* view);
    // Whether the frame of `view` may close, asked by the frame when the user closes it: when it is
    // the document's last window the document's own close check comes first (SaveModified), then
    // the view is asked. Frames that the document closes itself are not asked.
    virtual bool CanCloseFrame(View* view);
    // The document's question before it closes; true lets the close go on. Exit asks it of every
    // open document.
    virtual bool SaveModified() { return true; }
    // Whether `view` is the document's only window.
    bool IsLastView(const View* view) const { return m_views.size() == 1 && m_views.front() == view; }
    bool IsClosingViews() const { return m_closingViews; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);
    // The automatic title of a view's frame: the document's title, followed by ":" and the window's
    // number when the document has several windows.
    std::string AutomaticFrameTitle(const View* view) const;

signals:
    void titleChanged();
    // The last view left the document.
    void lastViewRemoved();

private:
    std::vector<View*> m_views;
    std::string m_title;
    bool m_closingViews = false;
};

// One kind of window: how to make its view and its frame. The frame is a QMdiSubWindow (or a class
// derived from it) placed in the main window's MDI area.
class DocTemplate {
public:
    using ViewFactory = std::function<std::unique_ptr<QWidget>(Document& document)>;
    using FrameFactory = std::function<std::unique_ptr<QMdiSubWindow>()>;

    DocTemplate(std::string kind, ViewFactory makeView, FrameFactory makeFrame = {});
    const std::string& GetKind() const { return m_kind; }

    // Makes a frame with a new view on the document in the area, lets `prepare` set the view up,
    // shows it, runs the view's initial update and returns the view; null when the view could not
    // be made.
    View* OpenView(Document& document, QMdiArea& area, const std::function<void(View&)>& prepare = {}) const;
    // The open view of this kind on the document that shows the object, or null.
    View* FindView(const Document& document, int objectId) const;
    // Activates the open view of this kind that shows the object, or opens a new one (prepared by
    // `prepare`).
    View* ActivateOrOpenView(Document& document, QMdiArea& area, int objectId,
                             const std::function<void(View&)>& prepare = {}) const;

private:
    std::string m_kind;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
};

} // namespace platform
