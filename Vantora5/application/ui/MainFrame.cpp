/*
 * Builds the main window around an MDI area and ties numbered commands to their handlers. Menus
 * and toolbar take their actions from one router, and commands are registered either on the frame
 * or on the application. The constructor sets up the router, builds menus and toolbar, registers
 * the handlers and only then asks for the first command states. On closing, the views are asked
 * first, then the herds, and the window's placement is stored last; RestoreWindowPlacement reads
 * that text back and fits it to the screens present. The RFID handlers compare the configured
 * reader type with the reader in use and replace it when they differ.
 */
#include "application/ui/MainFrame.h"

#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "database/Messages.h"
#include "online/ui/CheckForUpdatesDlg.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "setup/ui/HerdInfoPropertySheet.h"
#include "testday/RFIDReader.h"
#include "testday/SerialRFIDReader.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/CommandIDs.h"
#include "windowkit/ui/CommandIcons.h"
#include "windowkit/ui/WaitCursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <cstdio>

namespace {

QString Tr(const char* text) {
    return QString::fromStdString(Translate(text));
}

// A command's status-bar prompt and tool tip.
struct CommandText {
    int id;
    // May hold an accelerator after a tab. It is empty in the toolbar's table, whose commands are
    // labelled with the tip instead.
    const char* menuText;
    const char* prompt;
    const char* tip;
};

// Each command number that BuildMenu passes to addItems needs a row here, because the text found
// is used there without a test for null.
const CommandText kFrameCommands[] = {
    {57600, "&New Herd...\tCtrl+N", "Create a new herd database", "New Herd"},
    {57601, "&Open Herd...\tCtrl+O", "Open an existing herd database", "Open Herd"},
    {33034, "Con&vert Herd...", "Convert a herd database from an earlier version of Vantora", "Convert Herd"},
    {57606, "P&rint Setup...", "Change the printer and printing options", "Page Setup"},
    {57665, "E&xit", "Quit the application; prompts to save documents", "Exit"},
    {59392, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar"},
    {59393, "&Status Bar", "Show or hide the status bar", "Toggle StatusBar"},
    {32779, "&Options and Setup...", "Change the options and setup of Vantora", "Options"},
    {32896, "&Restore Herd Database...", "Restore a herd database from a backup", "Restore"},
    {32930, "&Update Vantora...", "Check for a newer version of Vantora", "Update"},
    {32970, "&Welcome to Vantora!", "Show the welcome page", "Welcome"},
    {32883, "&Contents", "Show the contents of the help", "Help Contents"},
    {32884, "&Tutorial", "Show the tutorial", "Tutorial"},
    {32887, "&Visit Tarnwell Software's Home Page", "Visit Tarnwell Software's Web site", "Home"},
    {32924, "&E-Mail Tarnwell Software...", "Send an e-mail to Tarnwell Software", "E-Mail"},
    {57664, "&About Vantora...", "Display program information, version number and copyright", "About"},
};

// Toolbar of the frame: 0 is a separator.
const int kToolbarButtons[] = {57636, 32842, 0,     32863, 32851, 0,     32819, 32895, 32805, 32939,
                               33002, 0,     32835, 32882, 32911, 32996, 32897, 33022, 32900};
// Each number other than 0 in kToolbarButtons needs a row, since BuildToolBar uses the text it
// finds directly.
const CommandText kToolbarTexts[] = {
    {57636, "", "Find animals quickly", "Quick Search"},
    {32842, "", "Open the selected item", "Open"},
    {32863, "", "Create a new item", "New"},
    {32851, "", "Delete the selected items", "Delete"},
    {32819, "", "Add an event for the selected animals", "Add Event"},
    {32895, "", "Add a reminder for the selected animals", "Add Reminder"},
    {32805, "", "Show the pedigree of the selected animal", "Show Pedigree"},
    {32939, "", "Show the progeny of the selected animal", "Show Progeny"},
    {33002, "", "Show the calendar", "Calendar"},
    {32835, "", "Enter test day data", "Enter Test Day Data"},
    {32882, "", "Import data from another system", "Import Data"},
    {32911, "", "Enroll new animals", "Enroll New Animals"},
    {32996, "", "Synchronize with the on-line companion service", "Synchronize"},
    {32897, "", "Back up the herd database", "Backup Herd Database"},
    {33022, "", "Start or stop the RFID reader", "Start/Stop RFID Reader"},
    {32900, "", "Show help on the current window", "Help on Current Window"},
};

// Searches the frame's table first, so its row would win if a number stood in both. The pointer
// refers to a static table and stays valid while the program runs.
const CommandText* FindText(int id) {
    for (const auto& t : kFrameCommands)
        if (t.id == id)
            return &t;
    for (const auto& t : kToolbarTexts)
        if (t.id == id)
            return &t;
    return nullptr;
}

// The menu text with its accelerator split off ("&Open Herd...\tCtrl+O").
std::pair<QString, QKeySequence> SplitAccelerator(const char* text) {
    const QString t = QString::fromUtf8(text);
    const int tab = t.indexOf('\t');
    // Without a tab the whole text is the label, and the empty key sequence leaves the command
    // without a shortcut.
    if (tab < 0)
        return {t, {}};
    return {t.left(tab), QKeySequence(t.mid(tab + 1))};
}

} // namespace

CMainFrame::CMainFrame(CVantoraApp& app) : m_app(app), m_router(std::make_unique<platform::CommandRouter>()) {
    setObjectName("MainFrame");
    setWindowTitle("Vantora");
    setAcceptDrops(true);
    m_area = new QMdiArea(this);
    m_area->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_area);
    m_router->SetMdiArea(m_area);
    m_router->SetFrameTarget(this);
    m_router->SetApplicationTarget(&m_app);

    // The status bar: the message pane and the keyboard indicators.
    statusBar()->setObjectName("59393");
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator, statusBar());
        // Permanent widgets stay visible while showMessage puts a prompt in the message pane. The
        // labels are drawn disabled, and nothing here changes them afterwards.
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
    }
    statusBar()->showMessage(Tr("Ready"));

    BuildMenu();
    BuildToolBar();

    // Commands of the frame.
    OnCommand(ID_APP_EXIT, [this] {
        // The views are asked here, and CloseAfterViewsAgreed keeps closeEvent from asking them a
        // second time.
        if (CanCloseAllViews())
            CloseAfterViewsAgreed();
    });
    OnCommand(59392, [this] { m_toolbar->setVisible(!m_toolbar->isVisible()); });
    OnUpdateCommand(59392, [this](platform::CommandUpdate& u) { u.SetCheck(m_toolbar->isVisible()); });
    OnCommand(59393, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(59393, [this](platform::CommandUpdate& u) { u.SetCheck(statusBar()->isVisible()); });
    OnCommand(32916, [] {
        TranslatedMessageBox(
            "To restore your herd database from a backup, first close all windows in Vantora.  Then "
            "select 'Restore Herd Database' from the Tools menu.",
            platform::MsgButtons::Ok, platform::MsgIcon::Information);
    });
    OnCommand(32883, [this] { m_app.ShowWebPage("FirstTime.htm", Translate("Vantora Help"), true); });
    OnCommand(32884, [this] { m_app.ShowWebPage("Tutorial.htm", Translate("Vantora Tutorial"), true); });
    OnCommand(32887, [this] {
        // The setting holds the bare host name; the scheme and the path are added below.
        const std::string host =
            platform::Profile::GetString("Settings", "WebSite", "www.tarnwellsoftware.com");
        m_app.ShowWebPage("https://" + host + "/VT", Translate("Vantora Home Page"), false);
    });
    OnCommand(32930, [this] { OnUpdateVantora(); });
    // Without a herd the sheet offers only the program's preferences.
    OnCommand(32779, [] {
        CHerdInfoPropertySheet sheet(nullptr, nullptr);
        sheet.DoModal();
    });
    OnCommand(33024, [this] { OnToggleMultiUser(); });
    OnUpdateCommand(33024, [this](platform::CommandUpdate& u) { u.SetCheck(m_app.IsMultiUserMode()); });
    OnCommand(ID_RFID_START, [this] { OnStartRFIDReader(); });
    OnUpdateCommand(ID_RFID_START, [](platform::CommandUpdate& u) {
        // The settings are read at each update, so a reader type chosen in the setup counts from
        // the next one.
        RFIDReaderSettings settings;
        GetRFIDReaderSettings(settings);
        u.Enable(settings.readerType != kNoReader && !GetCurrentRFIDReader()->IsRunning());
    });
    OnCommand(ID_RFID_STOP, [this] { OnStopRFIDReader(); });
    OnUpdateCommand(ID_RFID_STOP, [](platform::CommandUpdate& u) {
        // Stop goes by the reader in use and not by the settings, so a running reader can still be
        // stopped after another type, or none, has been configured.
        CRFIDReader* reader = GetCurrentRFIDReader();
        u.Enable(reader->GetReaderType() != kNoReader && reader->IsRunning());
    });
    OnCommand(ID_RFID_TOGGLE, [this] { OnToggleRFIDReader(); });
    OnUpdateCommand(ID_RFID_TOGGLE, [this](platform::CommandUpdate& u) {
        RFIDReaderSettings settings;
        GetRFIDReaderSettings(settings);
        // Besides a configured reader, the toggle needs at least one open document, which the
        // separate start command does not ask for.
        u.Enable(!m_app.GetDocuments().empty() && settings.readerType != kNoReader);
        u.SetCheck(GetCurrentRFIDReader()->IsRunning());
    });

    // Commands of the application.
    m_app.OnCommand(57600, [this] { m_app.OnFileNew(); });
    m_app.OnCommand(57601, [this] { m_app.OnFileOpen(); });
    m_app.OnCommand(33034, [this] { m_app.OnConvertHerd(); });
    m_app.OnCommand(32896, [this] { m_app.OnRestoreHerd(); });
    m_app.OnCommand(32970, [this] { m_app.OnWelcome(); });
    m_app.OnCommand(57664, [this] { m_app.OnAppAbout(); });
    m_app.OnCommand(ID_APP_EXIT, [this] { m_app.OnAppExit(); });
    m_app.OnCommand(57606, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });
    // Comes after all handlers are registered, so that the first states are taken from them. The
    // toolbar's own check reads m_toolbar, which BuildToolBar has set by now.
    m_router->UpdateCommands();
}

// Defined here, where CommandRouter is a complete type, as its unique_ptr needs for deleting it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenu() {
    // Appends the commands in the given order, with 0 standing for a separator. Calling it again
    // for the same menu adds below what is already there.
    auto addItems = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            const CommandText* text = FindText(id);
            auto [label, shortcut] = SplitAccelerator(text->menuText);
            QAction* action = m_router->AddCommand(id, label, shortcut);
            action->setStatusTip(Tr(text->prompt));
            SetCommandIcon(action);
            menu->addAction(action);
        }
        m_router->WatchMenu(menu);
        // The menu is also the connection's context object, so the connection ends with the menu
        // and the captured pointer is not used after that.
        connect(menu, &QMenu::aboutToShow, menu, [menu] { TidySeparators(menu); });
    };
    QMenu* file = menuBar()->addMenu("&File");
    // GetMenu finds a menu by this name and not by its visible title. UpdateRecentFileMenu needs
    // it, so it is set before the first call below.
    file->setObjectName("File");
    addItems(file, {57600, 57601, 33034, 0, 57606, 0, 57665});
    // The recent herds stand before Exit; the list is read again each time the menu opens, since
    // any open adds to it.
    UpdateRecentFileMenu();
    connect(file, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("View");
    addItems(view, {59392, 59393, 0, 32779});
    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("Tools");
    addItems(tools, {32896, 0, 32930});
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help");
    addItems(help, {32970, 32883, 32884});
    // The submenu is added between two calls of addItems, so it stands below the help pages and
    // above the separator and the About item.
    QMenu* support = help->addMenu("&Support");
    support->setObjectName("Support");
    addItems(support, {32887, 32924});
    help->addSeparator();
    addItems(help, {57664});
}

void CMainFrame::UpdateRecentFileMenu() {
    QMenu* file = GetMenu("File");
    QAction* exit = m_router->Action(ID_APP_EXIT);
    if (!file || !exit)
        return;
    // removeAction takes the item out of the menu at once, while deleteLater waits for the event
    // loop. The object is therefore not destroyed while the menu is still handling the signal that
    // led here.
    for (QAction* action : m_recentFileActions) {
        file->removeAction(action);
        action->deleteLater();
    }
    m_recentFileActions.clear();
    const std::vector<std::string> files = CVantoraApp::GetRecentFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        // "&1 /path/herd.hrdx": the number is the item's key; the path is shown as it is.
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])), file);
        // The first file gets ID_FILE_MRU_FILE1 and the key 1, the second the next number and the
        // key 2.
        action->setObjectName(QString::number(ID_FILE_MRU_FILE1 + static_cast<int>(i)));
        // The slot keeps its own copy of the path, because the list of files is gone by the time
        // the item is chosen.
        const std::string path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { m_app.OpenDocumentFile(path); });
        m_recentFileActions.push_back(action);
    }
    // With no recent herds a disabled item holds their place in the menu.
    if (files.empty()) {
        auto* none = new QAction(Tr("Recent File"), file);
        none->setEnabled(false);
        m_recentFileActions.push_back(none);
    }
    // The separator is kept in the same list as the files, so the next update removes it with them
    // and separators do not pile up.
    auto* separator = new QAction(file);
    separator->setSeparator(true);
    m_recentFileActions.push_back(separator);
    // Each action goes directly before Exit, which keeps their order: first file, second file,
    // separator, Exit.
    for (QAction* action : m_recentFileActions)
        file->insertAction(exit, action);
}

// A setting of 0 or more decides by itself, and only 1 gives the large pictures. A negative one
// leaves it to the resolution: 96 and 144 give 32 pixels, 192 gives 64.
int CMainFrame::ToolbarImageSize(int tabletSetting, double logicalDpi) {
    const int tablet = tabletSetting >= 0 ? tabletSetting : (logicalDpi > 144 ? 1 : 0);
    return tablet == 1 ? 64 : 32;
}

void CMainFrame::BuildToolBar() {
    m_toolbar = addToolBar("Toolbar");
    m_toolbar->setObjectName("59392");
    m_toolbar->setMovable(false);
    // Without a screen 96 is assumed, which leads to the small pictures unless the setting says
    // otherwise.
    const double dpi = screen() ? screen()->logicalDotsPerInchX() : 96;
    const int size = ToolbarImageSize(platform::Profile::GetInt("Settings", "TabletMode", -1), dpi);
    m_toolbar->setIconSize(QSize(size, size));
    for (int id : kToolbarButtons) {
        if (id == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        const CommandText* text = FindText(id);
        // An action the router already has is used again, so that its state and picture are
        // shared; only a command without one is added here.
        QAction* action = m_router->Action(id);
        if (!action)
            action = m_router->AddCommand(id, Tr(text->tip));
        action->setToolTip(Tr(text->tip));
        action->setStatusTip(Tr(text->prompt));
        // The same action stands in the menus, so their items show the button's picture.
        SetCommandIcon(action);
        m_toolbar->addAction(action);
    }
}

QMenu* CMainFrame::GetMenu(const QString& objectName) const {
    return menuBar()->findChild<QMenu*>(objectName);
}

void CMainFrame::TidySeparators(QMenu* menu) {
    // This copy is kept in step with the menu, and going upwards means a removal does not shift
    // the items still to be looked at. Separator, A, separator, separator, B becomes A, separator,
    // B.
    QList<QAction*> actions = menu->actions();
    // From the second-last item down: a separator that begins the menu or follows another goes.
    for (int i = static_cast<int>(actions.size()) - 2; i >= 0; --i) {
        if (actions[i]->isSeparator() && (i == 0 || actions[i - 1]->isSeparator())) {
            menu->removeAction(actions[i]);
            actions.removeAt(i);
        }
    }
    if (!actions.isEmpty() && actions.last()->isSeparator())
        menu->removeAction(actions.last());
}

bool CMainFrame::CanCloseAllViews() const {
    return m_app.CanCloseAllViews();
}

void CMainFrame::OnUpdateVantora() {
    if (!CanCloseAllViews()) {
        TranslatedMessageBox(
            "One or more windows are open and have not been saved. You must save your work before "
            "running the Vantora Update Wizard.",
            platform::MsgButtons::Ok);
        return;
    }
    // The close below goes through closeEvent without m_viewsAgreed, so the views are asked once
    // more and the herds after them. A refusal there keeps the program open even though the
    // download has started.
    CCheckForUpdatesDlg dialog(this);
    dialog.DoModal();
    // The user is downloading the new version: the program closes the ordinary way.
    if (dialog.m_bDownloadStarted)
        close();
}

std::string CMainFrame::PlacementText() const {
    // The normal geometry is used so that a maximised window keeps the size it returns to. When Qt
    // has none, the current geometry stands in.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const unsigned flags = isMaximized() ? 2u : 0u;
    // A minimised window is stored as 1, like a normal one, so the program does not start
    // minimised.
    const unsigned show = isMinimized() ? 1u : (isMaximized() ? 3u : 1u);
    char buf[160];
    // The right and bottom edges are computed as left plus width and top plus height, because
    // QRect's own right() and bottom() are one less. A normal window at 100,50 of 800 by 600 gives
    // "0,1,-1,-1,-1,-1,100,50,900,650", and RestoreWindowPlacement expects the same ten fields.
    std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, show, -1, -1, -1, -1,
                  normal.left(), normal.top(), normal.left() + normal.width(),
                  normal.top() + normal.height());
    return buf;
}

void CMainFrame::RestoreWindowPlacement(int showCommand) {
    // The stored text counts only when all ten numbers can be read and the rectangle has a
    // positive width and height. Otherwise, as on a first start with no text, the window gets
    // FirstStartGeometry and the caller's showCommand stays in force; a valid text replaces it.
    const std::string text = platform::Profile::GetString("Settings", "WindowPos", "");
    unsigned flags = 0, show = 0;
    int v[8];
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7]) == 10 &&
        v[6] > v[4] && v[7] > v[5]) {
        // On the screen that holds most of it, inside that screen: the screen it was last on may
        // be smaller now, or gone.
        const QRect stored(QPoint(v[4], v[5]), QSize(v[6] - v[4], v[7] - v[5]));
        setGeometry(CChildFrame::KeepInside(ScreenArea(stored), stored, minimumSizeHint()));
        // Hidden or minimised placements come back in normal size.
        showCommand = show == 3 ? 3 : 1;
    } else if (screen()) {
        setGeometry(FirstStartGeometry(screen()->availableGeometry()));
    }
    if (showCommand == 3) {
        showMaximized();
    } else {
        // Only the normal window is checked against the screen afterwards; a maximised one is
        // placed by the window system.
        showNormal();
        KeepFrameOnScreen();
    }
    update();
}

QRect CMainFrame::FirstStartGeometry(const QRect& available) {
    // No placement yet: most of the screen, in its middle.
    const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
    // Half of what is left over goes on each side: an area of 1920 by 1040 gives a window of 1536
    // by 832, set in by 192 and 104. Adding the area's top left corner makes this right for a
    // screen that does not begin at 0,0.
    const QSize margin = (available.size() - size) / 2;
    return QRect(available.topLeft() + QPoint(margin.width(), margin.height()), size);
}

QRect CMainFrame::ScreenArea(const QRect& geometry) const {
    const QScreen* best = nullptr;
    // Starts below zero so that the first screen is taken even without any overlap. On a tie the
    // earlier screen stays, since only a larger area replaces it.
    qint64 bestArea = -1;
    for (const QScreen* candidate : QGuiApplication::screens()) {
        const QRect common = candidate->availableGeometry().intersected(geometry);
        // The product is formed in 64 bits. Overlaps of 300 by 600 and 500 by 600 give 180000 and
        // 300000, so the second screen is chosen.
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = candidate;
            bestArea = area;
        }
    }
    // A rectangle that touches no screen goes to the primary one. With no screen at all the
    // rectangle itself is returned, so the caller has nothing to correct.
    if (bestArea <= 0)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : geometry;
}

void CMainFrame::KeepFrameOnScreen() {
    // The window's frame is known only once it is shown: the title bar stays on the screen too.
    const QRect outer = frameGeometry();
    const QRect area = ScreenArea(outer);
    const QRect inside = CChildFrame::KeepInside(area, outer, QSize());
    if (inside == outer)
        return;
    // setGeometry places the area inside the frame, so the thickness of the title bar and borders
    // is taken off the corrected outer rectangle. With a title bar of 30 and the frame's top at 0,
    // the inner area starts at 30.
    const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                         outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
    setGeometry(inside.marginsRemoved(frame));
}

// The flag holds only while close() runs, and close() delivers the close event before it returns.
// If a herd's question then stops the closing, the next attempt asks the views again.
void CMainFrame::CloseAfterViewsAgreed() {
    m_viewsAgreed = true;
    close();
    m_viewsAgreed = false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The views first, then every herd's own question (the backup reminder); a refusal or Cancel
    // keeps every herd and window open.
    if ((!m_viewsAgreed && !CanCloseAllViews()) || !m_app.SaveAllModified()) {
        event->ignore();
        return;
    }
    // Written only once nobody has refused, and before the window goes, while its state and
    // geometry can still be read.
    platform::Profile::WriteString("Settings", "WindowPos", PlacementText());
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any dragged address is accepted at this point; dropEvent sorts out those that are not local
    // files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Several files are opened one after the other. The fully encoded path is plain ASCII, so
    // toLatin1 loses nothing, and an escape such as %FC comes back as that single byte.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) // the path's own bytes, which need not be UTF-8
            m_app.OpenDocumentFile(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    event->acceptProposedAction();
}

void CMainFrame::OnToggleMultiUser() {
    const bool on = !m_app.IsMultiUserMode();
    m_app.SetMultiUserMode(on);
    if (on)
        TranslatedMessageBox(
            "You should close and re-open your herd database in order for the multi-user setting to "
            "take effect.",
            platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

void CMainFrame::OnStartRFIDReader() {
    RFIDReaderSettings settings;
    GetRFIDReaderSettings(settings);
    // A reader of another type is dropped before the test for no reader, so that choosing none
    // also lets go of the old one. The lines after it rely on GetCurrentRFIDReader still returning
    // an object, whose type is then compared again.
    if (settings.readerType != GetCurrentRFIDReader()->GetReaderType())
        SetCurrentRFIDReader(nullptr);
    if (settings.readerType == kNoReader)
        return;
    if (GetCurrentRFIDReader()->GetReaderType() != settings.readerType)
        SetCurrentRFIDReader(CreateRFIDReader(settings.readerType));
    // Fetched only now, because the reader may just have been replaced. The active view is added
    // as a target before the reader starts, so it is already on the list when the first tag is
    // read.
    CRFIDReader* reader = GetCurrentRFIDReader();
    // Only form views take tags, and they leave the target list when they go.
    if (auto* view = dynamic_cast<CBaseView*>(m_router->GetActiveView()))
        if (auto* herd = dynamic_cast<CHerdWindowDocument*>(view->GetDocument()))
            reader->AddTargetWindow(view, herd->GetHerdDatabase());
    if (reader->GetReaderType() == kNoReader)
        return;
    CWaitCursor wait;
    if (!reader->Initialize(settings.port, settings.baudRate, settings.convertHexToDecimal,
                            settings.removeCountryCodes)) {
        // A start that the user cancelled ends without a message; other failures are shown with
        // the reader's own text.
        if (!reader->WasCancelled())
            ShowMessageText(
                FormatTranslated("Cannot initialize RFID reader: %s", reader->GetErrorText().c_str()));
    } else if (!reader->Start())
        ShowMessageText(FormatTranslated("Cannot start RFID reader: %s", reader->GetErrorText().c_str()));
}

void CMainFrame::OnStopRFIDReader() {
    CRFIDReader* reader = GetCurrentRFIDReader();
    if (!reader->IsRunning())
        return;
    CWaitCursor wait;
    // Shutdown follows only a successful Stop, so at most one message appears. The reader object
    // stays the current one, and a later start with the same type uses it again.
    if (!reader->Stop())
        ShowMessageText(FormatTranslated("Cannot stop RFID reader: %s", reader->GetErrorText().c_str()));
    else if (!reader->Shutdown())
        ShowMessageText(FormatTranslated("Cannot shutdown RFID reader: %s", reader->GetErrorText().c_str()));
}

void CMainFrame::OnToggleRFIDReader() {
    RFIDReaderSettings settings;
    GetRFIDReaderSettings(settings);
    // With no reader configured the toggle does nothing, in line with its disabled state; a reader
    // still running is then ended through the stop command.
    if (settings.readerType == kNoReader)
        return;
    if (GetCurrentRFIDReader()->IsRunning())
        OnStopRFIDReader();
    else
        OnStartRFIDReader();
}
