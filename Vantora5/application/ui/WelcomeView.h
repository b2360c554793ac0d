#pragma once
// The window a user meets when no herd is open: a generated page with four tabs (Welcome, What's
// new, Get help, Update), the recently used herd files and links to open, create, restore or
// convert a herd. Its "vt:" links run program commands, and only from this generated page.
#include "windowkit/ui/BrowserView.h"

#include <functional>
#include <string>
#include <vector>

class CWelcomeView : public CBrowserView {
    Q_OBJECT
public:
    enum PageType { kWelcomePage = 0, kWhatsNewPage = 1, kHelpPage = 2 };

    explicit CWelcomeView(QWidget* parent = nullptr);
    ~CWelcomeView() override;

    void OnInitialUpdate() override;
    // Writes the page of a tab into the view's page file and shows it; false when the file cannot
    // be written (the user is told).
    bool WritePage(int pageType);
    // The page's text as written.
    std::string PageText(int pageType) const;
    // Runs the command of a "vt:" address; true when the address was one.
    bool RunLink(const QString& address);
    const std::string& GetPagePath() const { return m_page.Path(); }

    // Herd files recently used, that still exist: the program's own list, then the earlier
    // program's.
    static std::vector<std::string> RecentHerds();
    // A path in a link: each byte as two upper-case hexadecimal digits; odd lengths decode to "".
    static std::string EncodePath(const std::string& path);
    static std::string DecodePath(const std::string& digits);
    // Commands a link runs that the program can do now; a command it cannot do is shown as plain
    // text. The application supplies them.
    struct Commands {
        std::function<void(const std::string&)> openFile;
        std::function<void()> openHerd;
        std::function<void()> newHerd;     // the new herd wizard
        std::function<void()> restoreHerd; // the restore wizard
        std::function<void()> convertHerd;
        std::function<void()> update;
    };
    void SetCommands(Commands commands) { m_commands = std::move(commands); }

protected:
    // Keeps the frame's size when the frame closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string PictureAddress(const char* baseName) const;
    void SizeFrame(int percent);

    platform::TemporaryFile m_page;
    Commands m_commands;
};
