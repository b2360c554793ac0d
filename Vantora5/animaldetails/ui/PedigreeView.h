#pragma once
// The pedigree window of one animal or semen record: its ancestors as a bracket table, or in
// progeny mode its offspring as an indented list, shown as a page. Links on the page open the
// details of an animal or the inventory of a semen record; the page can be set up, exported and
// printed. Every change of the herd writes the page again.
#include "animaldetails/PedigreePage.h"
#include "platform/core/TempFiles.h"
#include "shell/ui/BaseView.h"

class CVantoraDoc;
class QToolBar;
class QUrl;
class QWebEngineView;

class CPedigreeView : public CBaseView {
    Q_OBJECT
public:
    explicit CPedigreeView(QWidget* parent = nullptr);
    ~CPedigreeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    int GetObjectID() const override { return m_animal; }

    // Sets the mode and loads its settings.
    void SetProgenyMode(bool progeny);
    bool IsProgenyMode() const { return m_progeny; }
    // Shows the object's page; false when the herd does not hold it.
    bool ShowAnimal(int animalID);

    void OnSetup();
    void OnExport();
    void OnPrint();
    // A link the user followed on the page; true when the view took it.
    bool OnLink(const QUrl& url);

    const std::string& GetPageFile() const { return m_page.Path(); }
    const PedigreeOptions& GetOptions() const { return m_options; }
    QWebEngineView* GetWebView() const { return m_web; }
    QToolBar* GetToolBar() const { return m_toolbar; }

private:
    CVantoraDoc* GetHerd() const;
    void SetHelp();
    void SetTitle(const std::string& title);
    bool Generate();
    void RefreshToolBar();

    QWebEngineView* m_web = nullptr;
    QToolBar* m_toolbar = nullptr;
    platform::TemporaryFile m_page;
    int m_animal = -1;
    bool m_progeny = false;
    PedigreeOptions m_options;
    std::string m_femaleImage;
    std::string m_maleImage;
};
