/*
 * Connects a form view to the tag reader, the help window and the herd services of its document.
 * Activation makes the view a tag target and deactivation takes it off again. Tag events come in
 * through event(), go on to OnRFIDTagRead and end in the animal's details or the offer to add an
 * animal. The reader is one pointer shared by all views and may be null, so it is checked at each
 * use.
 */
#include "windowkit/ui/BaseView.h"

#include "database/Messages.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/CommandIDs.h"
#include "windowkit/ui/HerdWindowServices.h"
#include "windowkit/ui/ViewTagReader.h"

#include <QMdiSubWindow>

namespace {
IViewTagReader* g_tagReader = nullptr;

CBaseView::HelpPageHandler& HelpHandler() {
    // Created on first use, so a handler can be installed during start-up regardless of the order
    // in which globals are built.
    static CBaseView::HelpPageHandler handler;
    return handler;
}

} // namespace

void SetViewTagReader(IViewTagReader* reader) {
    // Only the pointer is kept. Whoever destroys the reader must first set null here, because view
    // destructors still call it.
    g_tagReader = reader;
}

IViewTagReader* GetViewTagReader() {
    return g_tagReader;
}

void ShowUntranslatedMessage(const std::string& text) {
    ShowMessageText(text, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

void ShowNotAvailable() {
    TranslatedMessageBox("This function is not available in this version.");
}

CBaseView::CBaseView(int formId, QWidget* parent) : QWidget(parent), m_formId(formId) {
    OnCommand(ID_HELP_ON_CURRENT_WINDOW, [this] { OnHelpOnCurrentWindow(); });
}

CBaseView::~CBaseView() {
    // A view that goes while it is still a tag target must not be posted to again; the Start command
    // may have listed it a second time.
    if (IViewTagReader* tags = GetViewTagReader())
        while (tags->IsTarget(this))
            tags->RemoveTarget(this);
}

void CBaseView::SetHelpPageHandler(HelpPageHandler handler) {
    HelpHandler() = std::move(handler);
}

IHerdWindowServices* CBaseView::GetHerdServices() const {
    // Null both when there is no document and when the document doesn't implement the services.
    return dynamic_cast<IHerdWindowServices*>(GetDocument());
}

void CBaseView::OnInitialUpdate() {
    TranslateChildControls(this, m_excluded);
    ShowLabelsAsPlainText(this);
}

void CBaseView::OnActivateView(bool activate) {
    IViewTagReader* tags = GetViewTagReader();
    if (!tags || !tags->IsReaderChosen())
        return;
    if (activate) {
        IHerdWindowServices* services = GetHerdServices();
        // Without herd services the view still becomes a target, with a null database.
        tags->AddTarget(this, services ? services->GetHerdDatabase() : nullptr);
    } else {
        tags->RemoveTarget(this);
    }
}

void CBaseView::OnHelpOnCurrentWindow() {
    if (m_helpTopic.empty()) {
        TranslatedMessageBox("No help topic was found for this window.");
        return;
    }
    if (!HelpHandler()) {
        ShowNotAvailable();
        return;
    }
    // A topic "animals" opens "animals.htm". The prefix is translated on its own, including its
    // trailing blank; the title must already be translated.
    HelpHandler()(m_helpTopic + ".htm", Translate("Help for ") + m_helpTitle);
}

void CBaseView::OnRFIDTagRead(int readerType) {
    std::string tag;
    // These starting values mean "no tag" and "no known animal"; they stand when no reader is set
    // or the type is 0, and the empty tag then ends the method.
    int animalId = -1;
    // Type 0 is no reader.
    if (readerType != 0)
        if (IViewTagReader* tags = GetViewTagReader())
            tags->TakeTag(tag, animalId);
    if (tag.empty())
        return;
    IHerdWindowServices* services = GetHerdServices();
    if (animalId != -1) {
        // Missing services are reported just like a details window that is not available.
        if (!services || services->OpenAnimalDetails(animalId) == IHerdWindowServices::Result::NotAvailable)
            ShowNotAvailable();
        return;
    }
    const std::string question =
        FormatTranslated("RFID tag %s was not found.  Do you want to add this animal?", tag.c_str());
    if (ShowMessageText(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) !=
        platform::IDYES)
        return;
    AddAnimalWithTag(tag);
}

void CBaseView::AddAnimalWithTag(const std::string& tag) {
    IHerdWindowServices* services = GetHerdServices();
    // The :: is needed: without it the name would find this member function. An id of -1 means no
    // animal was added, so no view is updated and no details open.
    const int id = ::AddAnimalWithTag(services, tag);
    if (id == -1)
        return;
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    if (services->OpenAnimalDetails(id) == IHerdWindowServices::Result::NotAvailable)
        ShowNotAvailable();
}

bool CBaseView::event(QEvent* event) {
    if (IViewTagReader* tags = GetViewTagReader()) {
        const int readerType = tags->TagEventReaderType(event);
        // A negative type marks an event that is not a tag event and goes on to QWidget. Type 0 is
        // still consumed here, although OnRFIDTagRead then does nothing.
        if (readerType >= 0) {
            OnRFIDTagRead(readerType);
            return true;
        }
    }
    return QWidget::event(event);
}

void CBaseView::SetFrameTitle(const std::string& title) {
    // A null or different frame makes the cast fail, and the next branch tells the two cases
    // apart.
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(title);
    else if (QMdiSubWindow* other = GetParentFrame())
        other->setWindowTitle(QString::fromStdString(title));
    else
        setWindowTitle(QString::fromStdString(title));
}
