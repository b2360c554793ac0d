#pragma once
// The base of the form views shown in the frames of a herd. It translates the view's labels,
// buttons and group boxes in its initial update, opens the view's help page on "Help on Current
// Window", reports the object it shows and whether it may close, and while it is the active view
// receives the tags of the RFID reader: a known tag opens the animal's details, an unknown one
// offers to add the animal.
#include "platform/ui/Document.h"
#include "windowkit/ui/BaseDialog.h"

#include <QWidget>
#include <functional>
#include <string>

class IHerdWindowServices;

class CBaseView : public QWidget, public platform::View {
    Q_OBJECT
public:
    explicit CBaseView(int formId, QWidget* parent = nullptr);
    ~CBaseView() override;

    QWidget* GetWidget() override { return this; }
    int GetFormID() const { return m_formId; }
    void ExcludeFromTranslation(int controlId) { m_excluded.Add(controlId); }
    void ExcludeFromTranslation(const std::string& objectName) { m_excluded.Add(objectName); }

    // Derived views that override these call the base.
    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;

    // "Help on Current Window".
    void OnHelpOnCurrentWindow();
    // Handles one tag event of a reader of the given type (0: none, nothing happens).
    void OnRFIDTagRead(int readerType);

    // The document's herd services, or null when the document offers none.
    IHerdWindowServices* GetHerdServices() const;

    // Opens a help page (file name with ".htm") under a title; the application installs it.
    using HelpPageHandler = std::function<void(const std::string& page, const std::string& title)>;
    static void SetHelpPageHandler(HelpPageHandler handler);

protected:
    bool event(QEvent* event) override;
    // The fixed title of the view's frame, which the automatic title (the herd's name with ":n")
    // does not replace; the view's own title when it has no frame.
    void SetFrameTitle(const std::string& title);
    // Offers the new-animal dialog with the tag, writes the animal, tells the other views and opens
    // the animal's details.
    void AddAnimalWithTag(const std::string& tag);

    std::string m_helpTopic; // help page without ".htm"; empty: none
    std::string m_helpTitle; // the view's translated name in the help window's title

private:
    int m_formId;
    CTranslationExclusions m_excluded;
};

// Shows "This function is not available in this version." for a service whose window does not
// exist yet.
void ShowNotAvailable();
// Shows a message as it is, without translation (the window layer's own failures).
void ShowUntranslatedMessage(const std::string& text);
