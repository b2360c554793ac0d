/*
 * Joins an open herd to the windows of the program: it opens or creates the herd through m_herd,
 * shows its data in windows and runs the commands that act on the herd as a whole.
 * InstallHerdDocuments gives the application two factories, which return a document only when its
 * herd is open. The commands registered in the constructor lead to a dialog, an export or a
 * window, and many of them end in UpdateAllViews so that open windows follow the change. m_opened
 * records whether there is a herd to save and close. The application object and main frame are
 * looked up at each use and may be absent.
 */
#include "application/ui/HerdWindowDocument.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "animaldetails/ui/PedigreeView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/LogView.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "backup/ui/BackupWizard.h"
#include "billing/ui/CostProfileSetupDlg.h"
#include "billing/ui/InvoicesDlg.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/HerdExports.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/CalendarView.h"
#include "events/ui/EnrollAnimalsDlg.h"
#include "events/ui/EnterGrowthDataDlg.h"
#include "events/ui/NewAnimalDlg.h"
#include "events/ui/ProtocolView.h"
#include "export/ui/ExportToDIIDlg.h"
#include "export/ui/ExportToDRMSDlg.h"
#include "export/ui/ExportToSCRDlg.h"
#include "export/ui/ExportToSSFDlg.h"
#include "export/ObjectImportExport.h"
#include "export/ui/ImportDesignsDlg.h"
#include "import/VantoraTransferFile.h"
#include "import/ui/ImportTestDayDataDlg.h"
#include "model/Animal.h"
#include "model/NewAnimalRecord.h"
#include "online/UpdateCheck.h"
#include "online/ui/VTUbiqoSynchWizard.h"
#include "platform/core/FileException.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandRouter.h"
#include "reports/HerdPrintouts.h"
#include "reports/HtmlText.h"
#include "reports/ListPage.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"
#include "reports/VTWebPage.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/MergedQueryView.h"
#include "reports/ui/QueryView.h"
#include "reports/ui/ReportView.h"
#include "reports/ui/SearchView.h"
#include "setup/SampleHerdGenerator.h"
#include "setup/ui/BreedsDlg.h"
#include "setup/ui/HerdInfoPropertySheet.h"
#include "setup/ui/NewHerdWizard.h"
#include "testday/ui/EnterTestDataDlg.h"
#include "testday/ui/TestDatesDlg.h"
#include "testday/ui/TrovanGR251SetupDlg.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

// Holds the replacement for ShowPage's browser window. The static inside the function is created
// at the first call, and the reference lets SetPageShower write the same object that ShowPage
// reads. It is shared by all herd documents, not kept per document.
CHerdWindowDocument::PageShower& Shower() {
    static CHerdWindowDocument::PageShower shower;
    return shower;
}

// Works like Shower, for the replacement of the add-event dialog: one runner for all documents,
// empty until SetAddEventDialogRunner fills it.
CHerdWindowDocument::EventDialogRunner& EventDialog() {
    static CHerdWindowDocument::EventDialogRunner runner;
    return runner;
}

} // namespace

// Both factories follow one rule: the application gets a document with an open herd or null. On
// failure the unique_ptr destroys the document at once, and since m_opened is false its destructor
// does not call OnCloseDocument.
void InstallHerdDocuments(CVantoraApp& app) {
    app.SetHerdOpener([](const std::string& path) -> std::unique_ptr<platform::Document> {
        auto herd = std::make_unique<CHerdWindowDocument>();
        if (!herd->Open(path))
            return nullptr;
        return herd;
    });
    app.SetHerdCreator([]() -> std::unique_ptr<platform::Document> {
        auto herd = std::make_unique<CHerdWindowDocument>();
        if (!herd->CreateNew())
            return nullptr;
        return herd;
    });
}

// The herd gets this document twice, as constructor argument and as its view frame; the destructor
// takes the second link back. Commands are registered here, before any herd is open.
CHerdWindowDocument::CHerdWindowDocument() : m_herd(this) {
    m_herd.SetViewFrame(this);
    RegisterCommands();
}

// The view frame is unhooked first, so that closing the herd does not call back into a document
// that is being destroyed. OnCloseDocument is kept for a herd that did open.
CHerdWindowDocument::~CHerdWindowDocument() {
    m_herd.SetViewFrame(nullptr);
    if (m_opened)
        m_herd.OnCloseDocument();
}

// The title comes from the herd, so it can be set only after a successful open. The result is kept
// in m_opened, on which CanCloseFrame, SaveModified and the destructor depend.
bool CHerdWindowDocument::Open(const std::string& path) {
    m_opened = m_herd.OnOpenDocument(path);
    if (m_opened)
        SetTitle(m_herd.GetTitle());
    return m_opened;
}

// Writes error only on failure; after success the caller's string is as it was.
bool CHerdWindowDocument::OpenForAutomation(std::string& error) {
    m_opened = m_herd.OnNewAutomationDocument();
    if (m_opened)
        SetTitle(m_herd.GetTitle());
    else
        error = m_herd.GetLastError();
    return m_opened;
}

// Two cases go straight to the base class: no herd is open, or the views are already being closed
// together. Otherwise the herd decides, knowing whether this is the last view. The view itself is
// asked through the callback, at the moment the herd chooses; a null view counts as agreeing.
bool CHerdWindowDocument::CanCloseFrame(platform::View* view) {
    if (!m_opened || IsClosingViews())
        return platform::Document::CanCloseFrame(view);
    return m_herd.CanCloseFrame(IsLastView(view), [view] { return !view || view->CanCloseView(); });
}

// Without an open herd there is nothing to save, so the answer is yes and the herd is not asked.
bool CHerdWindowDocument::SaveModified() {
    return !m_opened || m_herd.SaveModified();
}

bool CHerdWindowDocument::CreateNew() {
    m_opened = m_herd.OnNewDocument();
    // RunNewHerdWizard sets the override cursor once the wizard is accepted. Qt stacks these
    // cursors, so each one set needs one restore; the flag makes sure of that, and the restore
    // happens whether or not the herd was created.
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    if (m_opened)
        SetTitle(m_herd.GetTitle());
    return m_opened;
}

// An area held in m_area comes before the main frame's. The result is null when there is neither,
// which ShowPage and OpenView both test for.
QMdiArea* CHerdWindowDocument::GetMdiArea() const {
    if (m_area)
        return m_area;
    CVantoraApp* app = CVantoraApp::Instance();
    return app && app->GetMainFrame() ? app->GetMainFrame()->GetMdiArea() : nullptr;
}

// Passing an empty function brings back the browser window in ShowPage.
void CHerdWindowDocument::SetPageShower(PageShower shower) {
    Shower() = std::move(shower);
}

// Takes over the temporary file and hands it on to the shower or the browser view. Where no view
// can be had, the file object ends with this call. A true result from the normal path means that
// the page was handed to a browser window, not that loading has finished.
bool CHerdWindowDocument::ShowPage(platform::TemporaryFile page) {
    if (Shower())
        return Shower()(std::move(page));
    CVantoraApp* app = CVantoraApp::Instance();
    platform::DocTemplate* pages = app ? app->GetTemplate(kBrowserPageWindow) : nullptr;
    QMdiArea* area = GetMdiArea();
    // Template and area must both exist before a window is tried; a lack of either ends in the
    // same message as a failed OpenView.
    platform::View* view = pages && area ? pages->OpenView(*this, *area) : nullptr;
    if (!view) {
        ShowUntranslatedMessage("Can't create browser view.");
        return false;
    }
    auto* browser = dynamic_cast<CBrowserView*>(view);
    if (!browser) {
        ShowUntranslatedMessage("Cannot get active view for new frame.");
        return false;
    }
    browser->m_bDeleteOnClose = true;
    browser->ShowFile(std::move(page));
    return true;
}

// Passing an empty function brings back the program's own dialog in RunAddEventDialog.
void CHerdWindowDocument::SetAddEventDialogRunner(EventDialogRunner runner) {
    EventDialog() = std::move(runner);
}

IHerdWindowServices::Result CHerdWindowDocument::RunAddEventDialog(const std::vector<int>& animalIDs,
                                                                   int eventTypeID, bool reminder,
                                                                   QWidget* parent) {
    // A runner replaces the dialog entirely, and its result goes back unchanged. Mind the order of
    // the arguments: the runner takes the event type before the reminder flag, AddEventsForAnimals
    // takes it last.
    if (EventDialog())
        return EventDialog()(*this, animalIDs, eventTypeID, reminder, parent);
    // The dialog brings the herd's windows up to date itself when it recorded something, so the
    // caller has nothing more to do either way.
    AddEventsForAnimals(&m_herd, animalIDs, reminder, parent, eventTypeID);
    return Result::Cancelled;
}

// Asks for a file, then writes the animals between BeginWrite and EndWrite. False covers three
// cases: no ids, no file chosen, and a failed write; only the last shows a message. An id without
// an animal in the herd is passed over and does not end the export.
bool CHerdWindowDocument::ExportAnimals(const std::vector<int>& animalIDs, ExportedMessage message) {
    if (animalIDs.empty())
        return false;
    FileRequest request;
    request.save = true;
    request.defaultSuffix = "vtf";
    request.descriptions = {"Vantora Transfer Files", "All Files"};
    request.patterns = {"*.vtf", "*.*"};
    const std::string path = ChooseFile(request);
    if (path.empty())
        return false;
    CVantoraTransferFile file(&m_herd);
    file.SetImportPath(path);
    // This flag carries the first failure through all the steps: if BeginWrite or one WriteAnimal
    // fails, the loop stops and EndWrite is not called. It stands outside the block so that the
    // wait cursor is gone before a message box opens.
    bool written = false;
    {
        CWaitCursor wait;
        written = file.BeginWrite();
        CVantoraObjectList& objects = m_herd.GetObjectList();
        for (size_t i = 0; written && i < animalIDs.size(); ++i)
            if (auto* animal = objects.FindByID<CAnimal>(animalIDs[i]))
                written = file.WriteAnimal(*animal);
        written = written && file.EndWrite();
    }
    if (!written) {
        ShowMessageText(file.GetErrorText(), platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    ShowMessageText(message == ExportedMessage::Path
                        ? FormatTranslated("Selected animals were exported to %s.", path.c_str())
                        : FormatTranslated("%d animals were exported to %s",
                                           static_cast<int>(animalIDs.size()), path.c_str()),
                    platform::MsgButtons::Ok, platform::MsgIcon::Information);
    return true;
}

// Writes an HTML page with one section for each animal into a temporary file and passes the file
// to ShowPage. An id that finds no animal is left out. The result is false if the file could not
// be created or written, or if ShowPage failed.
bool CHerdWindowDocument::PrintAnimalDetails(const std::vector<int>& animalIDs) {
    CVTWebPage page;
    if (!page.OpenTemporary("Animal")) {
        ShowMessageText(
            FormatTranslated("Unable to create temporary HTML file %s", platform::TemporaryFolder().c_str()));
        return false;
    }
    // Copied now because the error messages below name the file, also after an exception has
    // broken off the writing.
    const std::string path = page.GetFilePath();
    // The wait cursor lives inside the try block, so it is already gone when the catch block shows
    // its message.
    try {
        CWaitCursor wait;
        page.WriteString("<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n");
        // Table cells get the same font rule as the body; the h3 rule that follows differs in its
        // size.
        for (const char* selector : {"body\n", "td\n"})
            page.WriteString(
                std::string(selector) +
                "{\n   font-family: verdana, arial;\n   font-size: small;\n   color: #000000;\n}\n");
        page.WriteString(
            "h3\n{\n   font-family: verdana, arial;\n   font-size: large;\n   color: #000000;\n}\n");
        page.WriteString("</style>\n<title>" + EscapeHTML(Translate("Animal Details")) +
                         "</title>\n </head>\n");
        page.WriteString(" <body bgcolor=\"#FFFFFF\" text=\"#000000\">\n");
        page.WriteString(m_herd.FormatReportHeader(GetToday()));
        CVantoraObjectList& objects = m_herd.GetObjectList();
        for (size_t i = 0; i < animalIDs.size(); ++i) {
            auto* animal = objects.FindByID<CAnimal>(animalIDs[i]);
            if (!animal)
                continue;
            if (i > 0)
                page.WriteString("<hr>\n");
            if (!animal->WriteDetailsReport(page)) {
                ShowMessageText(FormatTranslated("Cannot write to HTML file %s", path.c_str()));
                return false;
            }
        }
        page.WriteString(" </body>\n</html>\n");
        // Closing is part of the try block, so a file error raised while closing is reported like
        // a failed write. The file is handed over only after it is closed.
        page.Close();
    } catch (const platform::FileException&) {
        ShowMessageText(FormatTranslated("Cannot write to HTML file %s", path.c_str()));
        return false;
    }
    return ShowPage(page.TakeTemporaryFile());
}

// The common frame of the printed reports: it creates the temporary page, lets write fill it,
// closes it and shows it. The callback produces the whole content and must leave closing to this
// method. Only a FileException is caught here; another exception from the callback goes on to the
// caller.
bool CHerdWindowDocument::ShowPrintedPage(std::string_view prefix,
                                          const std::function<void(CVTWebPage&)>& write) {
    CVTWebPage page;
    if (!page.OpenTemporary(prefix)) {
        ShowMessageText(Translate("Unable to create temporary HTML file ") + platform::TemporaryFolder());
        return false;
    }
    try {
        CWaitCursor wait;
        write(page);
        page.Close();
    } catch (const platform::FileException&) {
        TranslatedMessageBox("Unable to write temporary HTML file.");
        return false;
    }
    return ShowPage(page.TakeTemporaryFile());
}

void CHerdWindowDocument::OnSemenInventorySummary() {
    ShowPrintedPage("Semen", [this](CVTWebPage& page) {
        // The date is read once, so the header and the figures below it cannot fall on different
        // days around midnight. The grid line option is read anew for each report, so a changed
        // setting holds from the next one.
        const platform::DateTime today = GetToday();
        WriteSemenInventoryPage(page, &m_herd, m_herd.FormatReportHeader(today), today,
                                CListPageOptions::Read().gridLines);
    });
}

void CHerdWindowDocument::OnTechnicianPerformanceReport() {
    ShowPrintedPage("Technician", [this](CVTWebPage& page) {
        const platform::DateTime today = GetToday();
        // Reduces the herd's operators to the id and name the page needs. The list is a local of
        // the callback and is made anew for each report.
        std::vector<CTechnician> technicians;
        for (const auto& technician : m_herd.GetOperators())
            technicians.push_back({technician->OperatorID, technician->OperatorName});
        WriteTechnicianPage(page, &m_herd, technicians, m_herd.FormatReportHeader(today), today,
                            CListPageOptions::Read().gridLines);
    });
}

// --- Windows of the herd ---

namespace {
// Translates a window kind into the name under which RegisterHerdTemplates registered it. Null
// means that there is no such window, and both IsWindowAvailable and OpenView treat it so. A new
// kind needs a case here as well as a template there.
const char* TemplateOf(HerdViewKind kind) {
    switch (kind) {
    case HerdViewKind::Explorer:
        return kExplorerWindow;
    case HerdViewKind::Log:
        return kLogWindow;
    case HerdViewKind::Chart:
        return kChartWindow;
    case HerdViewKind::CheckList:
        return kCheckListWindow;
    case HerdViewKind::MergedList:
        return kMergedListWindow;
    case HerdViewKind::QuickSearch:
        return kQuickSearchWindow;
    case HerdViewKind::Report:
        return kReportWindow;
    case HerdViewKind::AnimalDetails:
        return kAnimalDetailsWindow;
    case HerdViewKind::Pedigree:
        return kPedigreeWindow;
    case HerdViewKind::Calendar:
        return kCalendarWindow;
    case HerdViewKind::Events:
        return kEventsWindow;
    case HerdViewKind::Protocol:
        return kProtocolWindow;
    default:
        return nullptr; // the other windows come with their own parts of the program
    }
}
} // namespace

// Three things must hold: the kind has a name, the application exists, and a template is
// registered under that name. It opens nothing, so it can be asked beforehand, as
// OpenAnimalDetails does.
bool CHerdWindowDocument::IsWindowAvailable(HerdViewKind kind) const {
    const char* name = TemplateOf(kind);
    CVantoraApp* app = CVantoraApp::Instance();
    return name && app && app->GetTemplate(name);
}

// Finds the first window of a kind that needs no object id to tell its windows apart: explorer,
// log and calendar. For any other kind the result is null even if such a window is open; those
// with an object id are matched in ActivateView.
platform::View* CHerdWindowDocument::FindViewOfKind(HerdViewKind kind) const {
    for (platform::View* view : GetViews()) {
        if (kind == HerdViewKind::Explorer && dynamic_cast<CExplorerView*>(view))
            return view;
        if (kind == HerdViewKind::Log && dynamic_cast<CLogView*>(view))
            return view;
        if (kind == HerdViewKind::Calendar && dynamic_cast<CCalendarView*>(view))
            return view;
    }
    return nullptr;
}

// Brings an open window to the front and returns false if none fits, upon which a caller can use
// OpenView. Kinds tied to an object compare its id as well, so the lists with ids 4 and 7 have
// separate windows. Merged lists, the quick search and events have no branch of their own, nor
// does FindViewOfKind know them, so for them the answer is false.
bool CHerdWindowDocument::ActivateView(HerdViewKind kind, int objectID, bool progeny) {
    if (kind == HerdViewKind::CheckList) {
        // The cast alone is not enough here: a view that passes it but has another form id is not
        // a plain check list and is skipped.
        for (platform::View* view : GetViews())
            if (auto* list = dynamic_cast<CQueryView*>(view);
                list && list->GetFormID() == CQueryView::kFormID && list->GetObjectID() == objectID)
                return platform::Document::ActivateView(view);
        return false;
    }
    if (kind == HerdViewKind::Pedigree) {
        // The mode is compared along with the animal, so the pedigree and the progeny of one
        // animal count as two windows.
        for (platform::View* view : GetViews())
            if (auto* pedigree = dynamic_cast<CPedigreeView*>(view);
                pedigree && pedigree->GetObjectID() == objectID && pedigree->IsProgenyMode() == progeny)
                return platform::Document::ActivateView(view);
        return false;
    }
    if (kind == HerdViewKind::Chart) {
        // An objectID of -1 stands for any chart and activates the first one found.
        for (platform::View* view : GetViews())
            if (dynamic_cast<CChartView*>(view) && (objectID == -1 || view->GetObjectID() == objectID))
                return platform::Document::ActivateView(view);
        return false;
    }
    if (kind == HerdViewKind::Report) {
        for (platform::View* view : GetViews())
            if (dynamic_cast<CReportView*>(view) && view->GetObjectID() == objectID)
                return platform::Document::ActivateView(view);
        return false;
    }
    if (kind == HerdViewKind::Protocol) {
        for (platform::View* view : GetViews())
            if (dynamic_cast<CProtocolView*>(view) && view->GetObjectID() == objectID)
                return platform::Document::ActivateView(view);
        return false;
    }
    if (kind == HerdViewKind::AnimalDetails) {
        for (platform::View* view : GetViews())
            if (dynamic_cast<CAnimalDetailsView*>(view) && view->GetObjectID() == objectID)
                return platform::Document::ActivateView(view);
        return false;
    }
    platform::View* view = FindViewOfKind(kind);
    return view && platform::Document::ActivateView(view);
}

// Opens the window first and then fills it according to the type of view the template made. False
// tells the caller to report that no window came up. True can also mean that loading failed, the
// message has been shown and the window is on its way out; it is no promise that the window stays.
bool CHerdWindowDocument::OpenView(HerdViewKind kind, const HerdViewRequest& request) {
    const char* name = TemplateOf(kind);
    CVantoraApp* app = CVantoraApp::Instance();
    platform::DocTemplate* windowKind = name && app ? app->GetTemplate(name) : nullptr;
    QMdiArea* area = GetMdiArea();
    if (!windowKind || !area)
        return false;
    platform::View* view = windowKind->OpenView(*this, *area);
    if (!view)
        return false;
    if (auto* log = dynamic_cast<CLogView*>(view))
        log->LoadEntries();
    if (auto* chartView = dynamic_cast<CChartView*>(view)) {
        // The view shows the herd's own chart object, read in full now.
        if (auto* chart = m_herd.GetObjectList().FindByID<CStandardChart>(request.objectID)) {
            chartView->SetChart(chart);
            chart->Load();
        }
        chartView->GenerateChart();
    }
    // Merged lists and the quick search are dealt with before the CQueryView branch and return at
    // once. If such a view also passed that cast, it would be given a query by objectID, fail to
    // load and be removed.
    if (auto* merged = dynamic_cast<CMergedQueryView*>(view)) {
        merged->SetLists(request.listIDs);
        return true;
    }
    if (dynamic_cast<CSearchView*>(view))
        return true;
    if (auto* listView = dynamic_cast<CQueryView*>(view)) {
        listView->SetQuery(m_herd.GetObjectList().FindByID<CQuery>(request.objectID));
        // LoadQuery runs only if the id led to a query, so a missing list and an unreadable one
        // end alike. deleteLater removes the window when control is back in the event loop, not in
        // the middle of this call. The true result spares the user a second message from the
        // caller.
        if (!listView->GetQuery() || !listView->LoadQuery()) {
            // The failure is reported here; the window goes again.
            if (QMdiSubWindow* frame = listView->GetParentFrame())
                frame->deleteLater();
            TranslatedMessageBox("Unable to load list from database.");
            return true;
        }
        listView->GenerateList();
    }
    if (auto* events = dynamic_cast<CAnimalEventView*>(view)) {
        // Mode, scope, dates and animals are all set before ShowList, which comes last so that the
        // list is built with them in place.
        events->SetEventsMode(!request.reminders);
        events->SetAllAnimals(request.wholeHerd);
        events->SetAllDates(request.allDates);
        events->AddAnimals(request.animalIDs);
        events->ShowList();
    }
    if (auto* reportView = dynamic_cast<CReportView*>(view)) {
        // The view shows the herd's own report object, read afresh now.
        auto* report = m_herd.GetObjectList().FindByID<CReport2>(request.objectID);
        bool loaded = false;
        // A database error is reported on the spot and leaves loaded false. The window is then
        // removed, and the result is still true because the caller has nothing to add.
        try {
            loaded = report && report->Load();
        } catch (CVTDBException& e) {
            ReportDBException("Cannot read report setup from database", e);
        }
        if (!loaded) {
            if (QMdiSubWindow* frame = reportView->GetParentFrame())
                frame->deleteLater();
            return true;
        }
        reportView->SetReport(report);
        reportView->ShowReport();
    }
    if (auto* protocolView = dynamic_cast<CProtocolView*>(view)) {
        // The view shows the herd's own design object.
        protocolView->SetProtocol(m_herd.GetObjectList().FindByID<CProtocolType>(request.objectID));
        // The two failures give different results. An id without a design returns false, so the
        // caller reports it; a design that was found but not loaded returns true, as its message
        // has been shown. The window goes in both cases.
        const bool known = protocolView->GetProtocol() != nullptr;
        if (!known || !protocolView->LoadProtocol()) {
            // A design that could not be read was reported; the window goes again.
            if (QMdiSubWindow* frame = protocolView->GetParentFrame())
                frame->deleteLater();
            return known;
        }
        protocolView->ShowList();
    }
    if (auto* details = dynamic_cast<CAnimalDetailsView*>(view)) {
        details->SetAnimalList(request.animalIDs);
        details->ShowAnimal(request.objectID);
    }
    if (auto* pedigree = dynamic_cast<CPedigreeView*>(view)) {
        // The mode has to be set before ShowAnimal, which draws on it. Its result becomes the
        // result of this method.
        pedigree->SetProgenyMode(request.progeny);
        return pedigree->ShowAnimal(request.objectID);
    }
    return true;
}

// Only the log can be refreshed this way. With any other kind, or with no log open, the cast gives
// null and the result is false.
bool CHerdWindowDocument::RefreshView(HerdViewKind kind) {
    auto* log = dynamic_cast<CLogView*>(FindViewOfKind(kind));
    if (!log)
        return false;
    log->LoadEntries();
    return true;
}

// Calls the base method with null in place of a view. The handlers below pass 0 after changes to
// the herd's data, 1 after an import that may have added groups, and 2 after the options changed.
void CHerdWindowDocument::UpdateAllViews(int hint) {
    platform::Document::UpdateAllViews(nullptr, hint);
}

// --- What the herd document asks of the application ---

bool CHerdWindowDocument::IsMultiUserMode() {
    // A value set on this document comes before the application's mode. The test asks whether
    // there is a value, not what it is, so a stored false also counts. Without a value and without
    // an application the answer is false.
    if (m_multiUser)
        return *m_multiUser;
    CVantoraApp* app = CVantoraApp::Instance();
    return app && app->IsMultiUserMode();
}

bool CHerdWindowDocument::IsJustConverted() {
    CVantoraApp* app = CVantoraApp::Instance();
    return app && app->IsJustConverted();
}

bool CHerdWindowDocument::IsAutomationStart() {
    CVantoraApp* app = CVantoraApp::Instance();
    return app && app->IsStartedForAutomation();
}

// Without an application object the conversion goes to m_standalone, so it does not depend on a
// main window.
bool CHerdWindowDocument::RunConverter(const std::string& oldPath, const std::string& newPath) {
    CVantoraApp* app = CVantoraApp::Instance();
    return app ? app->RunConverter(oldPath, newPath) : m_standalone.RunConverter(oldPath, newPath);
}

void CHerdWindowDocument::AddToRecentFileList(const std::string& path) {
    CVantoraApp::AddToRecentFiles(path);
}

// A timer of 0 runs the command once control is back in the event loop, after the calling code has
// finished. With this document as context the command is dropped if the document is destroyed
// first. The application and frame are looked up when it runs, as they may have changed since.
void CHerdWindowDocument::PostCommand(int commandID) {
    QTimer::singleShot(0, this, [commandID] {
        CVantoraApp* app = CVantoraApp::Instance();
        if (app && app->GetMainFrame())
            app->GetMainFrame()->GetRouter().Execute(commandID);
    });
}

void CHerdWindowDocument::SetHerdFolder(const std::string& folder) {
    if (CVantoraApp* app = CVantoraApp::Instance())
        app->SetHerdFolder(folder);
}

// Without a main frame the text is dropped.
void CHerdWindowDocument::SetStatusText(const std::string& text) {
    CVantoraApp* app = CVantoraApp::Instance();
    if (app && app->GetMainFrame())
        app->GetMainFrame()->statusBar()->showMessage(QString::fromStdString(text));
}

void CHerdWindowDocument::BringMainWindowForward() {
    if (CVantoraApp* app = CVantoraApp::Instance())
        app->BringMainWindowForward();
}

// Quitting also waits for the event loop, so the caller can finish first. The context is the
// application and not this document, so the request outlasts the document.
void CHerdWindowDocument::PostQuit() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// The folder and the data choice are preset before the wizard runs. request is filled only when
// the wizard is accepted; after a cancel it is as the caller left it.
bool CHerdWindowDocument::RunNewHerdWizard(int presetDataChoice, NewHerdRequest& request) {
    CVantoraApp* app = CVantoraApp::Instance();
    CNewHerdWizard wizard(&m_herd, app ? app->GetMainFrame() : nullptr);
    wizard.m_namePage.SetHerdFolder(app ? app->GetHerdFolder() : std::string());
    wizard.m_dataPage.m_nDataChoice = presetDataChoice;
    if (wizard.DoModal() != QDialog::Accepted)
        return false;
    // The page's choice is turned into the herd's species number: 1 becomes 2, and any other
    // value, such as 0, becomes 1.
    request.species = wizard.m_speciesPage.m_nSpecies == 1 ? 2 : 1;
    request.folder = wizard.m_namePage.m_strFolder;
    request.herdFilePath = wizard.m_namePage.m_strHerdFilePath;
    request.dataChoice = wizard.m_dataPage.m_nDataChoice;
    // The file is written and filled now; the new herd's windows end the wait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Tells CreateNew that there is an override cursor to take back.
    m_waitCursor = true;
    return true;
}

// Fills the given database and writes error only on failure.
bool CHerdWindowDocument::GenerateSampleHerd(CVTDatabase& database, std::string& error) {
    CSampleHerdGenerator generator(&database);
    if (generator.Generate())
        return true;
    error = generator.GetErrorText();
    return false;
}

// The path is set before exec so that the wizard starts with it. The answer comes from Succeeded
// and not from exec, so what counts is the backup and not how the window was closed.
bool CHerdWindowDocument::RunBackupWizard(CVantoraDoc& document) {
    CBackupWizard wizard(document, QApplication::activeWindow());
    wizard.m_strHerdFilePath = document.GetHerdFilePath();
    wizard.exec();
    return wizard.Succeeded();
}

// The window kind is tested before the herd is asked. A missing template and a failed opening give
// the same result, so a caller cannot tell them apart.
IHerdWindowServices::Result CHerdWindowDocument::OpenAnimalDetails(int animalId) {
    if (!IsWindowAvailable(HerdViewKind::AnimalDetails))
        return Result::NotAvailable;
    return m_herd.OpenAnimalDetails(animalId, nullptr) ? Result::Done : Result::NotAvailable;
}

// The tag is put into the dialog before it opens. animal is written only after OK; a cancel leaves
// it alone.
IHerdWindowServices::Result CHerdWindowDocument::AskNewAnimal(const std::string& tag,
                                                              CNewAnimalRecord& animal) {
    CVantoraApp* app = CVantoraApp::Instance();
    CNewAnimalDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.m_rfid = tag;
    if (dialog.DoModal() != platform::IDOK)
        return Result::Cancelled;
    dialog.GetRecord(animal);
    return Result::Done;
}

// The animal is added to the object list only if its id is not there yet, which prevents a second
// object for one animal. It then joins the group of the herd's animals, and that step alone
// decides the result.
IHerdWindowServices::Result CHerdWindowDocument::AddAnimalToHerd(int animalId) {
    if (!m_herd.GetObjectList().FindByID<CAnimal>(animalId))
        m_herd.GetObjectList().AddObject(std::make_unique<CAnimal>(animalId, &m_herd));
    return m_herd.AddObjectToGroup(animalId, m_herd.GetAnimalsGroupID()) ? Result::Done : Result::Cancelled;
}

// --- Commands on the whole herd ---

void CHerdWindowDocument::OnShowHerdReminders() {
    // The reminders of every animal still in the herd.
    std::vector<int> animals;
    // One date serves the whole loop. An animal counts as still in the herd if its leaving date,
    // as of today, is kNoDate.
    const platform::DateTime today = GetToday();
    // Carries the position from one search to the next, so FindFirstOfKind and FindNextOfKind must
    // be given the same variable. -1 is the value to start from.
    int cursor = -1;
    CVantoraObjectList& objects = m_herd.GetObjectList();
    for (auto* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor))
        if (animal->GetPropertyValue("Date Left Herd", today) == kNoDate)
            animals.push_back(animal->GetID());
    if (!m_herd.ShowRemindersView(animals, true))
        ShowUntranslatedMessage("Can't create animal events view.");
}

// Links command numbers to handlers; the menus use the same numbers. Lambdas that capture this
// rely on the document outliving its registrations. The export commands share a few methods and
// differ only in the arguments given here.
void CHerdWindowDocument::RegisterCommands() {
    // Commands whose dialogs and windows are not part of this version have no handler here, so the
    // menus show them disabled.
    OnCommand(1335, [] {});
    OnCommand(32931, [] {});
    OnCommand(32866, [] { ShowUntranslatedMessage("Not yet implemented."); });
    // The handler above would show a message, but this update keeps the command disabled.
    OnUpdateCommand(32866, [](platform::CommandUpdate& u) { u.Enable(false); });
    OnCommand(32861, [this] { OnShowExplorer(); });
    OnCommand(32937, [this] { OnShowMessageLog(); });
    OnCommand(33002, [this] { OnShowCalendar(); });
    OnCommand(57636, [this] {
        if (!m_herd.ShowQuickSearchView())
            ShowUntranslatedMessage("Can't create quick search view.");
    });
    OnCommand(32941, [this] { OnShowHerdReminders(); });
    OnCommand(32898, [this] { OnCompactDatabase(); });
    OnCommand(32897, [this] { m_herd.RunBackupWizard(); });
    OnCommand(32996, [this] { OnSynchronize(); });
    OnCommand(33017, [this] { ExportAICTagFile(); });
    OnCommand(33032, [this] { ExportParlourFile(CExportData::kDataflowFile); });
    OnCommand(33036, [this] { ExportParlourFile(CExportData::kParlourServerFile); });
    OnCommand(33010, [this] { ExportStandardSendFile(); });
    OnCommand(32909, [this] { ExportPCDartFile(); });
    OnCommand(32919, [this] { ExportToDII("SPEAR", 0, true); });
    OnCommand(32929, [this] { ExportToDII("Dairyplan", 0); });
    OnCommand(32981, [this] { ExportToDII("DHIA Provo", 1); });
    OnCommand(32971, [this] { ExportToDII(Translate("Printed Report"), 2); });
    OnCommand(33008, [this] { ExportRumitagFile(); });
    OnCommand(32924, [] { OnEMailSupport(); });
    // The availability is asked at every update, so the entry follows a change while the program
    // runs.
    OnUpdateCommand(32924, [](platform::CommandUpdate& u) { u.Enable(IsMAPIAvailable()); });
    OnCommand(32920, [this] { OnManageTestDates(); });
    OnCommand(32835, [this] { OnEnterTestData(); });
    OnCommand(32911, [this] { RunHerdDialog<CEnrollAnimalsDlg>(); });
    OnCommand(32938, [this] { RunHerdDialog<CEnrollHeifersDlg>(); });
    OnCommand(32921, [this] { RunHerdDialog<CEnterGrowthDataDlg>(); });
    OnCommand(32882, [this] { OnImportData(); });
    OnCommand(33021, [this] { OnConfigureRFIDReader(); });
    OnCommand(32779, [this] { OnOptionsAndSetup(); });
    OnCommand(32932, [this] { OnManageBreeds(); });
    OnCommand(32918, [this] { OnSemenInventorySummary(); });
    OnCommand(32905, [this] { OnImportDesigns(); });
    OnCommand(33039, [this] { OnTechnicianPerformanceReport(); });
    OnCommand(32922, [this] { OnInvoices(); });
    OnCommand(32933, [this] { OnCostProfileSetup(); });
}

// The result of the dialog is not looked at: the windows are refreshed however it was closed.
void CHerdWindowDocument::OnInvoices() {
    CVantoraApp* app = CVantoraApp::Instance();
    CInvoicesDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    // Invoices may have been made or deleted, and totals stored.
    UpdateAllViews(0);
}

// After OK the animals' date-dependent values are dropped first and the windows refreshed
// afterwards, so that they do not show costs from the old profile. The other order would leave the
// old figures on screen. After a cancel the loop is left out and only the refresh runs.
void CHerdWindowDocument::OnCostProfileSetup() {
    CVantoraApp* app = CVantoraApp::Instance();
    CCostProfileSetupDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    if (dialog.DoModal() == platform::IDOK) {
        // The animals' costs are worked out anew from the stored profile.
        CVantoraObjectList& objects = m_herd.GetObjectList();
        int cursor = -1;
        for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
             animal = objects.FindNextOfKind<CAnimal>(cursor))
            animal->InvalidateDateDependentValues();
    }
    UpdateAllViews(0);
}

// Runs a dialog that needs nothing but the herd and a parent window, and refreshes the windows
// whatever its result. A dialog type fits if its constructor takes these two arguments and it has
// DoModal. Without a main frame the parent is null. A dialog that needs more, as the test data one
// does, has its own handler.
template <class Dialog> void CHerdWindowDocument::RunHerdDialog() {
    CVantoraApp* app = CVantoraApp::Instance();
    Dialog dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    UpdateAllViews(0);
}

// Follows the same course as RunHerdDialog, but this dialog is also given the document itself.
void CHerdWindowDocument::OnEnterTestData() {
    CVantoraApp* app = CVantoraApp::Instance();
    CEnterTestDataDlg dialog(&m_herd, this, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    UpdateAllViews(0);
}

void CHerdWindowDocument::OnImportData() {
    CVantoraApp* app = CVantoraApp::Instance();
    CImportTestDayDataDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    // Whatever the window did: an import may have added groups as well as animals.
    UpdateAllViews(1);
}

void CHerdWindowDocument::OnSynchronize() {
    CVantoraApp* app = CVantoraApp::Instance();
    CVTUbiqoSynchWizard wizard(m_herd, app ? app->GetMainFrame() : QApplication::activeWindow());
    wizard.DoModal();
    // Downloaded animals and events may have changed anything a window shows.
    UpdateAllViews(0);
}

// Unlike most of the dialog handlers here, this one refreshes only when the dialog says that
// something changed.
void CHerdWindowDocument::OnManageTestDates() {
    CVantoraApp* app = CVantoraApp::Instance();
    CTestDatesDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    if (dialog.IsChanged())
        UpdateAllViews(0);
}

// The dialog gets the database rather than the herd, and no window is refreshed afterwards.
void CHerdWindowDocument::OnConfigureRFIDReader() {
    CVantoraApp* app = CVantoraApp::Instance();
    CTrovanGR251SetupDlg dialog(m_herd.GetDatabase(), app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
}

void CHerdWindowDocument::OnOptionsAndSetup() {
    // Read before the sheet opens, since the sheet can change this very setting. Afterwards the
    // two values are compared, so animals are touched only when the units really switched. A
    // cancel returns before that and refreshes nothing.
    const bool wasMetric = m_herd.GetHerdSettings().UseMetricMeasurements;
    CHerdInfoPropertySheet sheet(&m_herd, QApplication::activeWindow());
    if (sheet.DoModal() != QDialog::Accepted)
        return;
    if (m_herd.GetHerdSettings().UseMetricMeasurements != wasMetric) {
        // Weights and heights were worked out in the old units.
        CWaitCursor wait;
        CVantoraObjectList& objects = m_herd.GetObjectList();
        int cursor = -1;
        for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
             animal = objects.FindNextOfKind<CAnimal>(cursor))
            animal->InvalidateUnitValues();
    }
    UpdateAllViews(2);
}

void CHerdWindowDocument::OnManageBreeds() {
    CBreedsDlg dialog(&m_herd, QApplication::activeWindow());
    dialog.DoModal();
    UpdateAllViews(0);
}

// Spanish has a page of its own; every other language gets the general one. Each has its own
// setting, and the built-in address is the value passed as the default.
std::string CHerdWindowDocument::SupportPage(int language) {
    // The maker's support form; a setting each, so an address that moves needs no new program.
    return language == kSpanish
               ? platform::Profile::GetString("Settings", "SupportPageSpanish",
                                              "https://www.tarnwellsoftware.com/VT/soporte.htm")
               : platform::Profile::GetString("Settings", "SupportPage",
                                              "https://www.tarnwellsoftware.com/VT/support.htm");
}

// The language is taken from the application at the moment of the call. Without an application
// nothing is shown.
void CHerdWindowDocument::OnEMailSupport() {
    if (CVantoraApp* app = CVantoraApp::Instance())
        app->ShowWebPage(SupportPage(app->GetLanguage()), Translate("Vantora Support"), false);
}

// An open explorer is brought forward rather than a second one opened. The empty request is
// enough, as OpenView reads nothing from it for an explorer.
void CHerdWindowDocument::OnShowExplorer() {
    if (ActivateView(HerdViewKind::Explorer, -1, false))
        return;
    if (!OpenView(HerdViewKind::Explorer, {}))
        ShowUntranslatedMessage("Can't create explorer view.");
}

// The calendar works the same way: first look for an open one, then open it.
void CHerdWindowDocument::OnShowCalendar() {
    if (ActivateView(HerdViewKind::Calendar, -1, false))
        return;
    if (!OpenView(HerdViewKind::Calendar, {}))
        ShowUntranslatedMessage("Can't create calendar view.");
}

// The log is opened through the herd, not through ActivateView and OpenView directly.
void CHerdWindowDocument::OnShowMessageLog() {
    if (!m_herd.ShowLogView())
        TranslatedMessageBox("Unable to create log window.");
}

// Asks first, compacts under a wait cursor and reports how much smaller the file became. Any
// answer but Yes ends it with the file untouched.
void CHerdWindowDocument::OnCompactDatabase() {
    if (TranslatedMessageBox(
            "This will compact your herd database file so that it occupies less disk space.  Are "
            "you sure you want to continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    long long before = 0;
    long long after = 0;
    bool compacted = false;
    {
        CWaitCursor wait;
        compacted = m_herd.CompactDatabase(before, after);
    }
    if (!compacted)
        return;
    SetStatusText("");
    // The share of the old size that was saved: from 200 MB to 150 MB it is 50 * 100 / 200 = 25.
    // The cast cuts off the fraction, so 33.9 becomes 33. An old size of 0 gives 0 and avoids a
    // division by zero. Reckoning in double keeps the product with 100 from overflowing.
    const int percent =
        before == 0 ? 0 : static_cast<int>(static_cast<double>(before - after) * 100.0 / before);
    ShowMessageText(
        FormatTranslated("Herd database file was successfully compacted.  Compacted file is %d%% smaller.",
                         percent),
        platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

// exportType picks the kind of file and comes from the two commands that call this. Nothing is
// refreshed afterwards.
void CHerdWindowDocument::ExportParlourFile(int exportType) {
    CVantoraApp* app = CVantoraApp::Instance();
    CExportToSCRDlg dialog(&m_herd, exportType, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
}

void CHerdWindowDocument::ExportStandardSendFile() {
    // The receiving system knows the herd by its ID.
    if (m_herd.GetHerdID().empty() &&
        TranslatedMessageBox(
            "You have not set your herd ID.  You should do this in the Farm Information tab of the "
            "Options and Setup dialog (under the View menu).  Do you want to continue anyway?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    CVantoraApp* app = CVantoraApp::Instance();
    CExportToSSFDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    UpdateAllViews(0);
}

void CHerdWindowDocument::OnImportDesigns() {
    // Open lists and reports hold designs the import may replace.
    for (platform::View* view : GetViews())
        if (dynamic_cast<CQueryView*>(view) || dynamic_cast<CReportView*>(view)) {
            TranslatedMessageBox("Please close all check lists and reports before importing designs.");
            return;
        }
    std::string folder = platform::Profile::GetString("Settings", "LastDesignFolder",
                                                      QCoreApplication::applicationDirPath().toStdString());
    // Slashes at the end are removed so that the one added below stands alone: "C:/Herds//"
    // becomes "C:/Herds" and then "C:/Herds/". The size test leaves at least one character.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    FileRequest request;
    request.save = false;
    request.suggested = folder + "/";
    request.defaultSuffix = "vtd";
    request.descriptions = {"Vantora Design Files", "All Files"};
    request.patterns = {"*.vtd", "*"};
    const std::string path = ChooseFile(request);
    if (path.empty())
        return;
    // The folder is remembered as soon as a file is chosen, so it is kept even if that file turns
    // out to be unreadable.
    platform::Profile::WriteString("Settings", "LastDesignFolder", platform::FolderPart(path));
    {
        // A file that could not be read would list no designs, as if it held none.
        std::string reason;
        // This object exists for the check alone. The dialog is given the path again and not the
        // object.
        if (!CObjectImportExport(path, &m_herd).CanReadFile(reason)) {
            ShowMessageText(FormatTranslated("Unable to open file %s", path.c_str()) + ": " + reason);
            return;
        }
    }
    CVantoraApp* app = CVantoraApp::Instance();
    CImportDesignsDlg dialog(path, &m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
}

void CHerdWindowDocument::ExportPCDartFile() {
    CVantoraApp* app = CVantoraApp::Instance();
    CExportToDRMSDlg dialog(&m_herd, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    // A run may have given animals computer numbers.
    UpdateAllViews(0);
}

// kind tells the dialog which export to run, and name is the label passed with it. With
// needsHerdID an empty herd id stops the export before the dialog opens.
void CHerdWindowDocument::ExportToDII(const std::string& name, int kind, bool needsHerdID) {
    if (needsHerdID && m_herd.GetHerdID().empty()) {
        TranslatedMessageBox(
            "No herd ID has been setup for this herd database.  Click OK and go to the Options "
            "dialog (under the View menu) and go to the Farm Information tab to enter your herd ID.");
        return;
    }
    CVantoraApp* app = CVantoraApp::Instance();
    CExportToDIIDlg dialog(&m_herd, name, kind, app ? app->GetMainFrame() : nullptr);
    dialog.DoModal();
    // Computer numbers may have been given.
    UpdateAllViews(0);
    // The report is moved out of the dialog and then on to ShowPage, which takes it over. If the
    // run left no report, the file is not valid and no page opens.
    if (platform::TemporaryFile report = dialog.TakeReport(); report.IsValid())
        ShowPage(std::move(report));
}

// Goes through choosing the file, opening the replacement, the question about fresh cows, writing
// and Commit, in that order. Commit is the step that puts the new file in place, so each return
// before it keeps the old one.
void CHerdWindowDocument::ExportAICTagFile() {
    FileRequest request;
    request.suggested = platform::Profile::GetString("Export", "AICTagFileLocation", "TAGS.CSV");
    request.defaultSuffix = "csv";
    request.descriptions = {"AIC Tag Files", "All Files"};
    request.patterns = {"*.csv", "*"};
    const std::string path = ChooseFile(request);
    if (path.empty())
        return;
    // Stored before anything is written, so the next export suggests this path even if this one is
    // cancelled or fails.
    platform::Profile::WriteString("Export", "AICTagFileLocation", path);

    // The new file is written beside the old one and takes its place only once it is complete, so a
    // cancelled or failed export leaves the previous tag file as it was.
    platform::FileReplacer file(path);
    if (!file.Open()) {
        ShowMessageText(platform::WithReason(FormatTranslated("Unable to create tag file %s", path.c_str()),
                                             file.ErrorString()),
                        platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return;
    }
    // Yes limits the file to fresh cows, No takes the others as well, and Cancel leaves before a
    // line is written.
    const int answer = TranslatedMessageBox("Do you want to include only fresh cows in the exported file?",
                                            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::IDCANCEL)
        return;
    AICTagCounts counts;
    try {
        CWaitCursor wait;
        counts = WriteAICTagLines(m_herd, file, answer == platform::IDYES);
        // A failed Commit is turned into the same exception as a failed write, so both end in the
        // one message below. The wait cursor is gone by then.
        if (!file.Commit())
            throw platform::FileException(path, file.ErrorString());
    } catch (const platform::FileException& e) {
        ShowMessageText(Translate("Error writing data to tag file: ") + e.GetErrorMessage(),
                        platform::MsgButtons::Ok, platform::MsgIcon::None);
        return;
    }
    // The counts of animals left out are added only when they are not 0: with 40 exported, 3
    // without a tag and 0 without a group number, the message has two lines.
    std::string summary = FormatTranslated("%d animal identifications were exported.", counts.exported);
    if (counts.withoutTag > 0)
        summary += "\n" + FormatTranslated("%d animal(s) were found without RFID tags and were not exported.",
                                           counts.withoutTag);
    if (counts.withoutGroupNumber > 0)
        summary +=
            "\n" + FormatTranslated("%d animal(s) were found without group numbers and were not exported.",
                                    counts.withoutGroupNumber);
    ShowMessageText(summary, platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

// Here the file is written through a converter object, so its absence and its errors are reported
// separately. As in the tag file export, the chosen path is stored before the writing starts.
void CHerdWindowDocument::ExportRumitagFile() {
    FileRequest request;
    request.suggested = platform::Profile::GetString("Export", "RumitagControlFileLocation", "");
    request.defaultSuffix = "req";
    request.descriptions = {"Equivalence Files", "All Files"};
    request.patterns = {"*.req", "*"};
    const std::string path = ChooseFile(request);
    if (path.empty())
        return;
    platform::Profile::WriteString("Export", "RumitagControlFileLocation", path);
    // Declared outside the block because the final message needs it after the wait cursor has
    // ended.
    int count = 0;
    {
        CWaitCursor wait;
        std::unique_ptr<IRumitagConverter> converter = CreateRumitagConverter();
        if (!converter) {
            TranslatedMessageBox("Can't create Rumitag object");
            return;
        }
        // The converter takes folder and file name apart. "C:/herd/tags.req" has its last slash at
        // 7, which gives "C:/herd" and "tags.req". Without a slash there is no folder to pass, so
        // the export stops.
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            TranslatedMessageBox("File path does not have a folder portion.");
            return;
        }
        try {
            count = WriteRumitagRequest(m_herd, *converter, path.substr(0, slash), path.substr(slash + 1));
        } catch (const platform::DispatchException& e) {
            // The text is limited to 1024 code points. Counting these and not bytes keeps the cut
            // from falling inside a character that takes several bytes.
            std::u32string message = platform::ToCodePoints(e.what());
            if (message.size() > 1024)
                message.resize(1024);
            ShowMessageText(Translate("Error writing data to reader: ") + platform::FromCodePoints(message),
                            platform::MsgButtons::Ok, platform::MsgIcon::None);
            return;
        }
    }
    ShowMessageText(FormatTranslated("%d animal identifications were exported.", count),
                    platform::MsgButtons::Ok, platform::MsgIcon::Information);
}
