#include "animaldetails/ui/PedigreeView.h"

#include "animaldetails/ui/PedigreeViewOptionsDlg.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/Semen.h"
#include "model/ui/SemenInventoryDlg.h"
#include "online/ui/BrowserView.h"
#include "platform/core/FileException.h"
#include "reports/VTWebPage.h"
#include "shell/VantoraDoc.h"
#include "shell/ui/ChildFrame.h"
#include "shell/ui/CommandIcons.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/WaitCursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The number after the last "/" of a link, or 0.
int LinkedID(const QUrl& url) {
    const std::string text = url.toString(QUrl::PreferLocalFile).toStdString();
    const size_t slash = text.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    int id = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), id);
    return error == std::errc() && end == last.data() + last.size() ? id : 0;
}

std::string PictureIfPresent(const char* name) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + name;
    return QFileInfo::exists(path) ? path.toStdString() : std::string();
}

} // namespace

CPedigreeView::CPedigreeView(QWidget* parent) : CBaseView(278, parent) {
    setObjectName("PedigreeView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_web = CreatePageWebView(this, [this](const QUrl& url) { return OnLink(url); });
    m_web->setObjectName("1327");
    layout->addWidget(m_web, 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("279");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolbar);

    OnCommand(32926, [this] { OnSetup(); });
    OnCommand(32927, [this] { OnExport(); });
    OnUpdateCommand(32927, [this](platform::CommandUpdate& u) { u.Enable(m_page.IsValid()); });
    OnCommand(57607, [this] { OnPrint(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(m_page.IsValid()); });
    OnCommand(32947, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    const struct {
        int id;
        const char* prompt;
    } buttons[] = {{32926, "Change the pedigree view settings\nSetup"},
                   {32927, "Save the page as an HTML file\nExport"},
                   {57607, "Print the active view\nPrint"},
                   {32947, "Close this window\nClose"}};
    for (const auto& b : buttons) {
        QAction* action = m_toolbar->addAction(Q(CChildFrame::ToolTipText(b.prompt)));
        action->setData(b.id);
        action->setObjectName(QString::number(b.id));
        CChildFrame::ApplyPrompt(action, b.prompt);
        SetCommandIcon(action);
        connect(action, &QAction::triggered, this, [this, id = b.id] { ExecuteCommand(id); });
    }
    SetProgenyMode(false);
}

CPedigreeView::~CPedigreeView() {
    // The page goes first, so that nothing holds the file when it is removed.
    delete m_web;
    m_web = nullptr;
}

CVantoraDoc* CPedigreeView::GetHerd() const {
    auto* windows = dynamic_cast<CHerdWindowDocument*>(GetDocument());
    return windows ? &windows->GetHerd() : nullptr;
}

void CPedigreeView::SetHelp() {
    m_helpTopic = m_progeny ? "ProgenyView" : "PedigreeView";
    m_helpTitle = Translate(m_progeny ? "Progency View" : "Pedigree View");
}

void CPedigreeView::SetProgenyMode(bool progeny) {
    m_progeny = progeny;
    SetHelp();
    m_options = PedigreeOptions::Load(progeny);
}

void CPedigreeView::SetTitle(const std::string& title) {
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(title);
    else if (QMdiSubWindow* other = GetParentFrame())
        other->setWindowTitle(Q(title));
    else
        setWindowTitle(Q(title));
}

void CPedigreeView::OnInitialUpdate() {
    SetHelp();
    CBaseView::OnInitialUpdate();
    SetTitle(m_progeny ? "Progeny View" : "Pedigree View");
    m_femaleImage = PictureIfPresent("Female.svg");
    m_maleImage = PictureIfPresent("Male.svg");
    RefreshToolBar();
}

void CPedigreeView::OnUpdate(platform::View*, long) {
    Generate();
}

bool CPedigreeView::ShowAnimal(int animalID) {
    m_animal = animalID;
    return Generate();
}

void CPedigreeView::RefreshToolBar() {
    for (QAction* action : m_toolbar->actions()) {
        platform::CommandUpdate update;
        update.id = action->data().toInt();
        if (UpdateCommand(update))
            action->setEnabled(update.enabled);
    }
}

bool CPedigreeView::Generate() {
    CVantoraDoc* herd = GetHerd();
    CVantoraObject* animal = herd && m_animal > 0 ? herd->GetObjectList().FindByID(m_animal) : nullptr;
    if (!animal || !(dynamic_cast<CAnimal*>(animal) || dynamic_cast<CSemen*>(animal))) {
        // The page of an animal that left the herd in memory stays as it was.
        SetTitle(m_progeny ? "Progeny View" : "Pedigree View");
        return false;
    }
    SetTitle(FormatTranslated(m_progeny ? "Progeny View - %s" : "Pedigree View - %s",
                              animal->GetPropertyValue("Barn Name", platform::DateTime::Today()).c_str()));
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("Ped", &error)) {
        ShowUntranslatedMessage(Translate("Unable to create temporary HTML file") + " " + error);
        m_page = platform::TemporaryFile();
        RefreshToolBar();
        return false;
    }
    try {
        CWaitCursor wait;
        CPedigreePage writer(*herd, m_options, m_progeny);
        writer.SetGenderPictures(m_femaleImage, m_maleImage);
        writer.Write(page, *animal, herd->FormatReportHeader(platform::DateTime::Today()));
        page.Close();
    } catch (const platform::FileException& e) {
        std::string reason = e.GetErrorMessage().substr(0, 1024);
        ShowUntranslatedMessage(FormatText("Unable to write to temporary HTML file: %s", reason.c_str()));
        return false;
    }
    // The page shown before goes once the new one is in its place.
    m_page = page.TakeTemporaryFile();
    m_web->setUrl(QUrl::fromLocalFile(Q(m_page.Path())));
    RefreshToolBar();
    return true;
}

void CPedigreeView::OnSetup() {
    CVantoraDoc* herd = GetHerd();
    if (!herd)
        return;
    CPedigreeViewOptionsDlg dialog(herd, m_progeny, this);
    dialog.m_generations = m_options.generations;
    dialog.m_omitCulled = m_options.omitCulled;
    dialog.m_animalProperties = m_options.animalProperties;
    dialog.m_damProperties = m_options.damProperties;
    dialog.m_sireProperties = m_options.sireProperties;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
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
    if (!m_page.IsValid())
        return;
    FileRequest request;
    request.defaultSuffix = "html";
    request.descriptions = {"HTML Files", "All Files"};
    request.patterns = {"*.htm *.html", "*"};
    const std::string path = CHerdWindowDocument::ChooseFile(request);
    if (path.empty())
        return;
    CWaitCursor wait;
    std::error_code error;
    std::filesystem::copy_file(m_page.Path(), path, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        TranslatedMessageBox("Unable to copy HTML file.");
}

void CPedigreeView::OnPrint() {
    if (m_page.IsValid())
        PrintWebView(m_web, this);
}

bool CPedigreeView::OnLink(const QUrl& url) {
    if (url.toString().contains(".htm"))
        return false;
    const int id = LinkedID(url);
    CVantoraDoc* herd = GetHerd();
    CVantoraObject* object = herd && id > 0 ? herd->GetObjectList().FindByID(id) : nullptr;
    // Windows open after the link is settled, not inside the page's navigation.
    if (dynamic_cast<CAnimal*>(object)) {
        QTimer::singleShot(0, this, [herd, id] {
            const std::vector<int> navigation{id};
            herd->OpenAnimalDetails(id, &navigation);
        });
    } else if (dynamic_cast<CSemen*>(object)) {
        QTimer::singleShot(0, this, [this, herd, id] {
            CSemenInventoryDlg dialog(herd, id, this);
            if (dialog.DoModal() == QDialog::Accepted)
                if (auto* windows = dynamic_cast<CHerdWindowDocument*>(GetDocument()))
                    windows->platform::Document::UpdateAllViews(nullptr, 0);
        });
    }
    return true;
}
