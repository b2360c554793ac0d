/*
 * Ties a window to the herd document it shows, the help pages and the RFID reader. An activated
 * view registers as the reader's front target. A tag then comes in as a CRFIDTagEvent, and
 * OnRFIDTagRead fetches the pending tag and opens the animal's details, or offers to add the
 * animal. The document is reached through IHerdWindowServices, which is null when the view has no
 * document of that kind, so callers have to allow for it.
 */
#include "shell/ui/BaseView.h"

#include "database/Messages.h"
#include "shell/NewAnimalRecord.h"
#include "shell/ui/CommandIDs.h"
#include "shell/ui/HerdWindowServices.h"
#include "testday/RFIDReader.h"

namespace {
// One handler shared by the views. As a local static it is built on first use, so it exists
// however early SetHelpPageHandler is called.
CBaseView::HelpPageHandler& HelpHandler() {
    static CBaseView::HelpPageHandler handler;
    return handler;
}

// A text that was translated already, shown as it is.
int ShowText(const std::string& text, platform::MsgButtons buttons, platform::MsgIcon icon) {
    platform::MessageRequest request;
    request.text = text;
    request.caption = kAppName;
    request.buttons = buttons;
    request.icon = icon;
    return platform::ShowMessage(request);
}
} // namespace

void ShowNotAvailable() {
    TranslatedMessageBox("This function is not available in this version.");
}

CBaseView::CBaseView(int formId, QWidget* parent) : QWidget(parent), m_formId(formId) {
    OnCommand(ID_HELP_ON_CURRENT_WINDOW, [this] { OnHelpOnCurrentWindow(); });
}

CBaseView::~CBaseView() {
    // A view that goes while it is still a tag target must not be posted to again; the Start command
    // may have listed it a second time.
    CRFIDReader* reader = GetCurrentRFIDReader();
    // One call takes out one entry, so a view that is listed twice needs two passes.
    while (reader->IsTargetWindow(this))
        reader->RemoveTargetWindow(this);
}

void CBaseView::SetHelpPageHandler(HelpPageHandler handler) {
    HelpHandler() = std::move(handler);
}

IHerdWindowServices* CBaseView::GetHerdServices() const {
    // The cast gives null both for a view without a document and for a document that does not
    // implement the interface.
    return dynamic_cast<IHerdWindowServices*>(GetDocument());
}

void CBaseView::OnInitialUpdate() {
    TranslateChildControls(this, m_excluded);
    ShowLabelsAsPlainText(this);
}

void CBaseView::OnActivateView(bool activate) {
    RFIDReaderSettings settings;
    GetRFIDReaderSettings(settings);
    if (settings.readerType == kNoReader)
        return;
    CRFIDReader* reader = GetCurrentRFIDReader();
    if (activate) {
        IHerdWindowServices* services = GetHerdServices();
        // Registering puts the view in front and drops a tag that was still pending. With a null
        // herd no lookup takes place, so a tag then counts as belonging to no animal.
        reader->AddTargetWindow(this, services ? services->GetHerdDatabase() : nullptr);
    } else {
        reader->RemoveTargetWindow(this);
    }
}

void CBaseView::OnHelpOnCurrentWindow() {
    if (m_helpTopic.empty()) {
        TranslatedMessageBox("No help topic was found for this window.");
        return;
    }
    // Empty until SetHelpPageHandler has been called.
    if (!HelpHandler()) {
        ShowNotAvailable();
        return;
    }
    HelpHandler()(m_helpTopic + ".htm", Translate("Help for ") + m_helpTitle);
}

void CBaseView::OnRFIDTagRead(int readerType) {
    RFID_TAG_INFO info;
    if (readerType != kNoReader)
        GetCurrentRFIDReader()->TakeTagRead(info);
    // The tag is empty when nothing was pending, and also after a failed lookup, which TakeTagRead
    // has already reported and which leaves info untouched. Asking to add an animal would be wrong
    // in both cases.
    if (info.tag.empty())
        return;
    IHerdWindowServices* services = GetHerdServices();
    if (info.animalId != -1) {
        if (!services ||
            services->OpenAnimalDetails(info.animalId) == IHerdWindowServices::Result::NotAvailable)
            ShowNotAvailable();
        return;
    }
    const std::string question =
        FormatTranslated("RFID tag %s was not found.  Do you want to add this animal?", info.tag.c_str());
    if (ShowText(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    AddAnimalWithTag(info.tag);
}

void CBaseView::AddAnimalWithTag(const std::string& tag) {
    IHerdWindowServices* services = GetHerdServices();
    const int id = ::AddAnimalWithTag(services, tag);
    if (id == -1)
        return;
    // This view is passed as the sender, with hint 0.
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    if (services->OpenAnimalDetails(id) == IHerdWindowServices::Result::NotAvailable)
        ShowNotAvailable();
}

bool CBaseView::event(QEvent* event) {
    // The type check is what permits the static_cast below. Returning true marks the event as
    // handled, so QWidget does not get it.
    if (event->type() == CRFIDTagEvent::kType) {
        OnRFIDTagRead(static_cast<CRFIDTagEvent*>(event)->GetReaderType());
        return true;
    }
    return QWidget::event(event);
}
