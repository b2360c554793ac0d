#pragma once
// The frame of the program's document windows. A view may give it a fixed title that the automatic
// title (the document's title, with ":n" when the document has several windows) does not
// overwrite; an empty fixed title brings the automatic title back. Whether document windows are
// maximised is remembered in the profile (Startup\MaximizeMDIChildren). Closing the frame asks its
// document and view first.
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

protected:
    bool event(QEvent* event) override;
    // The user's close asks the document (its close check when this is its last window) and the
    // view; a refusal keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WatchDocument();
    platform::View* GetView() const;

    bool m_fixedTitle = false;
    platform::Document* m_watched = nullptr;
    QPointer<QWidget> m_adopted;
};
