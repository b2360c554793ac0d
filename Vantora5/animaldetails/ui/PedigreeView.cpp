/*
 * Keeps the page of one animal or semen record up to date and answers the commands and links on
 * it. ShowAnimal, a herd update and an accepted setup all end in Generate, which looks the record
 * up by its ID, writes a temporary file and hands that to the page view. The mode chooses the
 * settings, titles and kind of page, so it is set before the record is shown. Export and print use
 * the page already shown and write nothing anew.
 */
#include "animaldetails/ui/PedigreeView.h"

#include "animaldetails/ui/PedigreeViewOptionsDlg.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/Semen.h"
#include "model/ui/SemenInventoryDlg.h"
#include "platform/core/FileException.h"
#include "platform/core/FileReplacer.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/WaitCursor.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

// The number after the last "/" of a link, or 0.
int LinkedID(const QUrl& url) {
    // The whole last part must be a number: a link ending in "/123" gives 123, while "/12a" gives
    // 0 because parsing stops at the "a". Text too large for an int gives 0 as well. A link
    // without a separator is parsed whole.
    const std::string text = url.toString(QUrl::PreferLocalFile).toStdString();
    const size_t slash = text.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    int id = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), id);
    return error == std::errc() && end == last.data() + last.size() ? id : 0;
}

} // namespace

CPedigreeView::CPedigreeView(QWidget* parent)
    : CPageView(278, "279",
                {{32926, "Change the pedigree view settings", "Setup"},
                 {32927, "Save the page as an HTML file", "Export"},
                 {57607, "Print the active view", "Print"},
                 {32947, "Close this window", "Close"}},
                parent) {
    setObjectName("PedigreeView");
    OnCommand(32926, [this] { OnSetup(); });
    OnCommand(32927, [this] { OnExport(); });
    OnUpdateCommand(32927, [this](platform::CommandUpdate& u) { u.Enable(HasPage()); });
    OnCommand(57607, [this] { OnPrint(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(HasPage()); });
    OnCommand(32947, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    // Loads the pedigree settings, so the options are filled even when an opener never chooses a
    // mode.
    SetProgenyMode(false);
}

void CPedigreeView::SetHelp() {
    m_helpTopic = m_progeny ? "ProgenyView" : "PedigreeView";
    m_helpTitle = Translate(m_progeny ? "Progency View" : "Pedigree View");
}

// Replaces the options in memory with those stored for the mode but leaves the shown page alone;
// the new mode appears with the next Generate.
void CPedigreeView::SetProgenyMode(bool progeny) {
    m_progeny = progeny;
    SetHelp();
    m_options = PedigreeOptions::Load(progeny);
}

void CPedigreeView::OnInitialUpdate() {
    SetHelp();
    CBaseView::OnInitialUpdate();
    SetFrameTitle(m_progeny ? "Progeny View" : "Pedigree View");
    // Generate passes these two strings to the page writer; they are empty until this point.
    m_femaleImage = ProgramPicture("Female.svg");
    m_maleImage = ProgramPicture("Male.svg");
    UpdateToolBar();
}

void CPedigreeView::OnUpdate(platform::View*, long) {
    Generate();
}

// The ID is kept even when nothing can be shown, so a later herd update tries the same record
// again.
bool CPedigreeView::ShowAnimal(int animalID) {
    m_animal = animalID;
    return Generate();
}

bool CPedigreeView::Generate() {
    CVantoraDoc* herd = GetHerdOfDocument(GetDocument());
    CVantoraObject* animal = herd && m_animal > 0 ? herd->GetObjectList().FindByID(m_animal) : nullptr;
    if (!animal || !(dynamic_cast<CAnimal*>(animal) || dynamic_cast<CSemen*>(animal))) {
        // The page of an animal that left the herd in memory stays as it was.
        SetFrameTitle(m_progeny ? "Progeny View" : "Pedigree View");
        return false;
    }
    SetFrameTitle(
        FormatTranslated(m_progeny ? "Progeny View - %s" : "Pedigree View - %s",
                         animal->GetPropertyValue("Barn Name", platform::DateTime::Today()).c_str()));
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("Ped", &error)) {
        ShowUntranslatedMessage(Translate("Unable to create temporary HTML file") + " " + error);
        // The empty file object takes the place of the previous page, whereas a failed write
        // further down returns before ShowPage and leaves the previous page in place.
        ShowPage(platform::TemporaryFile());
        return false;
    }
    try {
        CWaitCursor wait;
        CPedigreePage writer(*herd, m_options, m_progeny);
        writer.SetGenderPictures(m_femaleImage, m_maleImage);
        writer.Write(page, *animal, herd->FormatReportHeader(platform::DateTime::Today()));
        // Closing inside the try block means that a file error raised only at this point is
        // reported like one raised while writing.
        page.Close();
    } catch (const platform::FileException& e) {
        std::string reason = e.GetErrorMessage().substr(0, 1024);
        ShowUntranslatedMessage(FormatText("Unable to write to temporary HTML file: %s", reason.c_str()));
        return false;
    }
    // The page shown before goes once the new one is in its place.
    ShowPage(page.TakeTemporaryFile());
    return true;
}

void CPedigreeView::OnSetup() {
    CVantoraDoc* herd = GetHerdOfDocument(GetDocument());
    if (!herd)
        return;
    // The dialog works on copies of the settings, so cancelling leaves both the options and the
    // page unchanged.
    CPedigreeViewOptionsDlg dialog(herd, m_progeny, this);
    dialog.m_generations = m_options.generations;
    dialog.m_omitCulled = m_options.omitCulled;
    dialog.m_animalProperties = m_options.animalProperties;
    dialog.m_damProperties = m_options.damProperties;
    dialog.m_sireProperties = m_options.sireProperties;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The dialog returns 1 when none of its generation buttons is checked; the clamp keeps such a
    // value within the limits before it is saved.
    m_options.generations =
        std::clamp(dialog.m_generations, PedigreeOptions::kMinGenerations, PedigreeOptions::kMaxGenerations);
    m_options.omitCulled = dialog.m_omitCulled;
    m_options.animalProperties = dialog.m_animalProperties;
    m_options.damProperties = dialog.m_damProperties;
    m_options.sireProperties = dialog.m_sireProperties;
    m_options.Save(m_progeny);
    Generate();
}

void CPedigreeView::OnExport() {
    if (!HasPage())
        return;
    FileRequest request;
    request.defaultSuffix = "html";
    request.descriptions = {"HTML Files", "All Files"};
    request.patterns = {"*.htm *.html", "*"};
    const std::string path = ::ChooseFile(request);
    if (path.empty())
        return;
    // The export is a copy of the file on display, so it holds what the user sees and not a newly
    // generated page.
    CWaitCursor wait;
    if (!platform::ReplaceFileByCopy(path, GetPageFile()))
        TranslatedMessageBox("Unable to copy HTML file.");
}

void CPedigreeView::OnPrint() {
    if (HasPage())
        PrintWebView(GetWebView(), this);
}

// Returns false for an address containing ".htm" and true for every other link, even when its
// number matches no record and nothing opens.
bool CPedigreeView::OnLink(const QUrl& url) {
    if (url.toString().contains(".htm"))
        return false;
    const int id = LinkedID(url);
    CVantoraDoc* herd = GetHerdOfDocument(GetDocument());
    CVantoraObject* object = herd && id > 0 ? herd->GetObjectList().FindByID(id) : nullptr;
    // Windows open after the link is settled, not inside the page's navigation.
    if (dynamic_cast<CAnimal*>(object)) {
        // Having the view as the timer's context drops the call if the view is destroyed first.
        // The navigation list holds just this animal.
        QTimer::singleShot(0, this, [herd, id] {
            const std::vector<int> navigation{id};
            herd->OpenAnimalDetails(id, &navigation);
        });
    } else if (dynamic_cast<CSemen*>(object)) {
        // The herd and the ID are captured by value because this function has returned by the time
        // the dialog opens. Accepting the dialog sends an update to the document's views.
        QTimer::singleShot(0, this, [this, herd, id] {
            CSemenInventoryDlg dialog(herd, id, this);
            if (dialog.DoModal() == QDialog::Accepted)
                if (GetHerdWindows(GetDocument()))
                    GetDocument()->UpdateAllViews(nullptr, 0);
        });
    }
    return true;
}
