#pragma once
// The frame of the program's document windows. A view may give it a fixed title that the automatic
// title (the document's title, with ":n" when the document has several windows) does not
// overwrite; an empty fixed title brings the automatic title back. Whether document windows are
// maximised is remembered in the profile (Startup\MaximizeMDIChildren). Closing the frame asks its
// document and view first. A new frame opens inside the workspace at the size its contents need,
// cascading from the last frame, or maximised when the frames before it are; a frame restored from
// maximised comes back inside the workspace.
#include <QMdiSubWindow>
#include <QPointer>
#include <string>
#include <string_view>

namespace platform {
class Document;
class View;
} // namespace platform

class QAction;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    void SetFrameTitle(const std::string& title);
    bool HasFixedTitle() const { return m_fixedTitle; }
    // Shows the automatic title unless a fixed title is set.
    void OnUpdateFrameTitle();

    // The tool tip of a command's prompt text "<status-bar prompt>\n<tip>": the tip translated,
    // at most 79 characters; empty when there is no tip.
    static std::string ToolTipText(std::string_view prompt);
    // Gives a command's action its status-bar prompt (the first part, as it is) and its translated
    // tool tip.
    static void ApplyPrompt(QAction* action, std::string_view prompt);

    // Gives the frame the place and size its view chose (the explorer's and the welcome page's
    // remembered sizes), kept inside the workspace; the frame then does not cascade.
    void SetInitialGeometry(const QRect& geometry);
    // Where a new frame of `wanted` size (at least `minimum`) goes in `area`: one step below and
    // right of `last` (the frame opened before it; null for none), or the area's top left corner
    // when it would not fit there; never larger than the area unless its minimum is.
    static QRect CascadePlace(const QRect& area, QSize wanted, QSize minimum, const QRect* last, int step);
    // `geometry` moved (and, when larger than the area, shrunk down to `minimum`) into `area`.
    static QRect KeepInside(const QRect& area, const QRect& geometry, QSize minimum);

protected:
    bool event(QEvent* event) override;
    // The user's close asks the document (its close check when this is its last window) and the
    // view; a refusal keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void WatchDocument();
    platform::View* GetView() const;
    // The first placement, when the frame is first shown.
    void PlaceInWorkspace();
    // Back inside the workspace after a restore from maximised.
    void KeepInWorkspace();
    QRect Workspace() const;
    // The smallest size that still shows the contents.
    QSize MinimumFrameSize() const;

    bool m_fixedTitle = false;
    bool m_placed = false;
    platform::Document* m_watched = nullptr;
    QPointer<QWidget> m_adopted;
};
