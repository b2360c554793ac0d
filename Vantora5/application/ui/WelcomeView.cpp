/*
 * Builds an HTML page as a string, writes it to one temporary file and shows that file in the
 * browser view; clicks on the page come back as command addresses. The link handler passes them to
 * RunLink, which either writes another tab's page or calls a function from m_commands. PageText
 * also reads m_commands to decide which tabs and buttons become links, so SetCommands has to come
 * before the page is written. The frame's size travels through the profile: eventFilter stores it
 * on closing and SizeFrame reads it back.
 */
#include "application/ui/WelcomeView.h"

#include "database/Messages.h"
#include "database/PXRegistry.h"
#include "database/TranslationMap.h"
#include "platform/core/Profile.h"
#include "reports/HtmlText.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/HelpButton.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string T(const char* text) { return EscapeHTML(TranslateToUTF8(text)); }

// PictureAddress appends this to a base name: "NewHerd" becomes "NewHerdS.svg" in Spanish. A new
// case here needs its own set of picture files.
const char* LanguageSuffix() {
    switch (GetInterfaceLanguage()) {
    case kSpanish: return "S";
    case kTurkish: return "T";
    case kPortuguese: return "P";
    default: return "";
    }
}

std::string ModifiedText(const std::string& path) {
    const QDateTime written = QFileInfo(QString::fromStdString(path)).lastModified();
    if (!written.isValid())
        return {};
    const std::time_t t = written.toSecsSinceEpoch();
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %b. %d, %Y", &local);
    return buf;
}

} // namespace

CWelcomeView::CWelcomeView(QWidget* parent) : CBrowserView(parent) {
    setObjectName("WelcomeView");
    // Returns true for an address of the program's scheme even when its command is refused or
    // unknown, so it still counts as handled. Other schemes return false and run nothing here.
    SetLinkHandler([this](const QUrl& url) {
        // Commands come only from the program's own page, never from a page loaded from elsewhere.
        const QString shown = GetWebView()->url().toLocalFile();
        if (url.scheme() != kVantoraScheme)
            return false;
        if (m_page.IsValid() && shown == QString::fromStdString(m_page.Path()))
            RunLink(url.toString());
        return true;
    });
}

CWelcomeView::~CWelcomeView() = default;

// Hexadecimal digits keep blanks, quotes and percent signs out of the link, which RunLink relies
// on when it splits at the first blank. "/a b" becomes "2F612062".
std::string CWelcomeView::EncodePath(const std::string& path) {
    std::string out;
    char buf[3];
    // The bytes are taken as unsigned: a negative char such as 0xC3 would widen to FFFFFFC3 and be
    // cut to "FF" by the three-byte buffer.
    for (unsigned char c : path) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// Undoes EncodePath two digits at a time: "2F61" gives 0x2F and 0x61, the path "/a". An empty
// result stands for empty and for undecodable input alike, and RunLink treats it as a file that
// was not found.
std::string CWelcomeView::DecodePath(const std::string& digits) {
    if (digits.size() % 2 != 0)
        return {};
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(digits.substr(i, 2).c_str(), "%2x", &value) != 1)
            return {};
        out += static_cast<char>(value);
    }
    return out;
}

std::vector<std::string> CWelcomeView::RecentHerds() {
    std::vector<std::string> herds;
    for (int i = 1; i <= 9; ++i) {
        const std::string file = platform::Profile::GetString("Recent File List", "File" + std::to_string(i), "");
        if (!file.empty() && std::filesystem::exists(file))
            herds.push_back(file);
    }
    CPXRegistry earlier("Tarnwell Software", "Vantora", RegistryRoot::CurrentUser);
    for (int i = 1; i <= 4; ++i) {
        const std::string file = earlier.GetString("Recent File List", "File" + std::to_string(i), "");
        // This list ends at its first empty entry, while the loop above passes over gaps. An entry
        // whose file is gone is skipped without ending the list.
        if (file.empty())
            break;
        if (std::filesystem::exists(file))
            herds.push_back(file);
    }
    return herds;
}

std::string CWelcomeView::PictureAddress(const char* baseName) const {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/welcome/" + baseName + LanguageSuffix() +
                               ".svg")
        .toString()
        .toStdString();
}

// Reads m_commands, the profile, the language and the files on disk at the moment of the call, so
// a later change shows only after the next WritePage. A pageType that is neither welcome nor
// what's new gets the help page.
std::string CWelcomeView::PageText(int pageType) const {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html>\n<head>\n <meta charset=\"utf-8\">\n <title>Welcome To Vantora</title>\n"
         << " <style>\n"
         << "  body { font-family: Trebuchet MS; }\n"
         << "  .activeTab { background-color: #EEEEFF; color: #000066; font-size: 20px; text-align: right; }\n"
         << "  .inactiveTab { background-color: #BFC9DF; color: #000066; font-family: Trebuchet MS; "
            "font-size: 20px; text-align: right; }\n"
         << "  .tabText { color: #000066; }\n"
         << "  .header { color: #FFFFFF; background-color: #0B2C72; font-family: Trebuchet MS; font-size: 18px; "
            "text-align: left; }\n"
         << "  .listItem1 { color: #013E00; background-color: #FFFFFF; font-family: Trebuchet MS; font-size: 18px; "
            "text-align: left; }\n"
         << "  .listItem2 { color: #000066; background-color: #D8DFEE; font-family: Trebuchet MS; font-size: 18px; "
            "text-align: left; }\n"
         << " </style>\n</head>\n";
    page << "<body topmargin=\"0\" leftmargin=\"0\">\n";
    page << " <img src=\"" << EscapeHTML(PictureAddress("WelcomeToVantora")) << "\"><br>\n";
    page << " <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">\n  <tr>\n";
    page << "   <td width=\"148\" bgcolor=\"#BFC9DF\" align=\"right\" valign=\"top\">\n";
    page << "    <table cellspacing=\"4\">\n";
    // Update is a command and not a page: its -1 matches no PageType, so the tab is not drawn as
    // active, and it is a link only when m_commands.update is set.
    struct Tab {
        const char* address;
        const char* text;
        int page;
        bool available;
    } tabs[] = {{"vt:welcome", "Welcome", kWelcomePage, true},
                {"vt:whatsnew", "What's new", kWhatsNewPage, true},
                {"vt:gethelp", "Get help", kHelpPage, true},
                {"vt:update", "Update", -1, static_cast<bool>(m_commands.update)}};
    for (const Tab& tab : tabs) {
        page << "     <tr><td class=\"" << (tab.page == pageType ? "activeTab" : "inactiveTab") << "\">";
        if (tab.available)
            page << "<a class=\"tabText\" href=\"" << tab.address << "\">" << T(tab.text) << "</a>";
        else
            page << "<span class=\"tabText\">" << T(tab.text) << "</span>";
        page << "</td></tr>\n";
    }
    page << "    </table>\n   </td>\n   <td width=\"10\"></td>\n   <td valign=\"top\">\n";
    if (pageType == kWelcomePage) {
        page << "    <img src=\"" << EscapeHTML(PictureAddress("RecentHerds")) << "\"><br>\n";
        page << "    <table width=\"80%\">\n";
        page << "     <tr><td class=\"header\">" << T("Herd name") << ":</td><td class=\"header\">"
             << T("Last Modified") << ":</td></tr>\n";
        int row = 0;
        for (const std::string& herd : RecentHerds()) {
            const std::string cls = ++row % 2 ? "listItem1" : "listItem2";
            // The blank after "vt:open" announces a path. The OpenOther button uses the same
            // command without one, and RunLink tells the two apart by that blank.
            page << "     <tr><td class=\"" << cls << "\"><a class=\"tabText\" href=\"vt:open " << EncodePath(herd)
                 << "\">" << EscapeHTML(herd) << "</a></td><td class=\"" << cls << "\">" << ModifiedText(herd)
                 << "</td></tr>\n";
        }
        page << "    </table>\n    <br>\n";
        // Each address has to match a command name in RunLink. A command with no function keeps
        // its picture, faded and without a link.
        struct Button {
            const char* address;
            const char* picture;
            bool available;
        } buttons[] = {{"vt:new", "NewHerd", static_cast<bool>(m_commands.newHerd)},
                       {"vt:open", "OpenOther", static_cast<bool>(m_commands.openHerd)},
                       {"vt:restore", "RestoreHerd", static_cast<bool>(m_commands.restoreHerd)},
                       {"vt:convert", "ConvertOld", static_cast<bool>(m_commands.convertHerd)}};
        for (const Button& b : buttons) {
            if (b.available)
                page << "    <a href=\"" << b.address << "\"><img border=\"0\" src=\""
                     << EscapeHTML(PictureAddress(b.picture)) << "\"></a>\n";
            else
                page << "    <img border=\"0\" style=\"opacity: 0.4\" src=\"" << EscapeHTML(PictureAddress(b.picture))
                     << "\">\n";
        }
    } else if (pageType == kWhatsNewPage) {
        const std::string name = GetInterfaceLanguage() == kSpanish ? "ReleaseNotesS.htm" : "ReleaseNotes.htm";
        std::ifstream notes(QCoreApplication::applicationDirPath().toStdString() + "/welcome/" + name);
        if (!notes) {
            page << "    " << EscapeHTML(FormatTranslated("Cannot find %s", name.c_str())) << "\n";
        } else {
            // The notes are HTML already, so their lines go unescaped into the table cell opened
            // above.
            std::string line;
            while (std::getline(notes, line))
                page << line << "\n";
        }
    } else {
        // The folder names are appended directly, so GetHelpFolder has to end with a separator.
        // FirstTime.htm alone decides the fallback to English, and both links below use the folder
        // chosen here.
        std::string folder = GetHelpFolder() + (GetInterfaceLanguage() == kSpanish ? "Spanish/" : "English/");
        if (!std::filesystem::exists(folder + "FirstTime.htm"))
            folder = GetHelpFolder() + "English/";
        page << "    <p><a class=\"tabText\" href=\""
             << EscapeHTML(QUrl::fromLocalFile(QString::fromStdString(folder + "FirstTime.htm")).toString().toStdString())
             << "\">" << T("Vantora Help") << "</a></p>\n";
        page << "    <p><a class=\"tabText\" href=\""
             << EscapeHTML(QUrl::fromLocalFile(QString::fromStdString(folder + "Tutorial.htm")).toString().toStdString())
             << "\">" << T("Vantora Tutorial") << "</a></p>\n";
    }
    const std::string site = platform::Profile::GetString("Settings", "WebSite", "www.tarnwellsoftware.com");
    page << "    <br><br><a class=\"tabText\" href=\"https://" << EscapeHTML(site) << "/VT\">"
         << T("Visit the Vantora online website.") << "</a>\n";
    page << "   </td>\n  </tr>\n </table>\n</body>\n</html>\n";
    return page.str();
}

// The first call creates the page file and later calls overwrite it, so the path that the link
// handler compares with stays the same until a failure drops the file.
bool CWelcomeView::WritePage(int pageType) {
    if (!m_page.IsValid())
        m_page = platform::TemporaryFile::Create("vtwelcome", "htm");
    std::ofstream out(m_page.IsValid() ? m_page.Path() : std::string(), std::ios::trunc | std::ios::binary);
    if (!m_page.IsValid() || !out) {
        TranslatedMessageBox(Translate("Unable to create temporary HTML file") + " " + m_page.Path());
        // Forgetting the file lets the next call try with a new one; until then the link handler
        // runs no commands.
        m_page = {};
        return false;
    }
    out << PageText(pageType);
    // Closed first so that the buffered text is in the file before the view loads it.
    out.close();
    // The view shows the file; the view keeps it and removes it when it closes.
    ShowFile(m_page.Path());
    return true;
}

// An unknown command, or one with no function set, does nothing and still returns true. Example:
// "vt:open%202F61" becomes "open 2F61", which splits into the command "open" and the argument
// "2F61", the path "/a".
bool CWelcomeView::RunLink(const QString& address) {
    if (!address.startsWith("vt:"))
        return false;
    QString rest = address.mid(3);
    // The blank written by PageText may come back percent-encoded from the view's URL. The
    // hexadecimal argument holds no percent sign, so the replacement does not alter it.
    rest.replace("%20", " ");
    const int blank = rest.indexOf(' ');
    const QString command = blank < 0 ? rest : rest.left(blank);
    const std::string argument = blank < 0 ? std::string() : rest.mid(blank + 1).toStdString();
    if (command == "welcome")
        WritePage(kWelcomePage);
    else if (command == "whatsnew")
        WritePage(kWhatsNewPage);
    else if (command == "gethelp")
        WritePage(kHelpPage);
    else if (command == "update" && m_commands.update)
        m_commands.update();
    else if (command == "open" && blank >= 0) {
        // The file may have gone since the page was built, so it is looked up again before
        // opening.
        const std::string path = DecodePath(argument);
        if (!path.empty() && std::filesystem::exists(path)) {
            if (m_commands.openFile)
                m_commands.openFile(path);
        } else {
            TranslatedMessageBox(FormatTranslated("Could not find herd database %s", path.c_str()));
        }
    } else if (command == "open" && m_commands.openHerd)
        m_commands.openHerd();
    else if (command == "new" && m_commands.newHerd)
        m_commands.newHerd();
    else if (command == "restore" && m_commands.restoreHerd)
        m_commands.restoreHerd();
    else if (command == "convert" && m_commands.convertHerd)
        m_commands.convertHerd();
    return true;
}

// A stored size wins over the percentage, which only supplies the default: in an area 1000 wide,
// 90 gives 900 and 75 gives 750, while a stored width of 640 gives 640 both times.
void CWelcomeView::SizeFrame(int percent) {
    QMdiSubWindow* frame = GetParentFrame();
    if (!frame || !frame->mdiArea())
        return;
    const QSize area = frame->mdiArea()->viewport()->size();
    const int width = platform::Profile::GetInt("Startup", "WelcomeWidth", area.width() * percent / 100);
    const int height = platform::Profile::GetInt("Startup", "WelcomeHeight", area.height() * percent / 100);
    if (width <= 20 || height <= 20)
        return;
    if (auto* child = dynamic_cast<CChildFrame*>(frame))
        child->SetInitialGeometry(QRect(0, 0, width, height));
    else
        frame->setGeometry(0, 0, width, height);
}

void CWelcomeView::OnInitialUpdate() {
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Welcome"));
    if (QMdiSubWindow* frame = GetParentFrame())
        frame->installEventFilter(this);
    SizeFrame(90);
    WritePage(kWelcomePage);
    // Sizes the frame again once control is back in the event loop. Passing this as the context
    // drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { SizeFrame(75); });
}

bool CWelcomeView::eventFilter(QObject* watched, QEvent* event) {
    // Stores the size under the keys SizeFrame reads. The event is only observed here: the base
    // class still decides what becomes of it.
    if (event->type() == QEvent::Close && watched == GetParentFrame()) {
        platform::Profile::WriteInt("Startup", "WelcomeWidth", GetParentFrame()->width());
        platform::Profile::WriteInt("Startup", "WelcomeHeight", GetParentFrame()->height());
    }
    return CBrowserView::eventFilter(watched, event);
}
