#pragma once
// The pedigree window of one animal or semen record: its ancestors as a bracket table, or in
// progeny mode its offspring as an indented list, shown as a page. Links on the page open the
// details of an animal or the inventory of a semen record; the page can be set up, exported and
// printed. Every change of the herd writes the page again.
#include "animaldetails/PedigreePage.h"
#include "windowkit/ui/PageView.h"

class CPedigreeView : public CPageView {
    Q_OBJECT
public:
    explicit CPedigreeView(QWidget* parent = nullptr);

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
    bool OnLink(const QUrl& url) override;

    const PedigreeOptions& GetOptions() const { return m_options; }

private:
    void SetHelp();
    bool Generate();

    int m_animal = -1;
    bool m_progeny = false;
    PedigreeOptions m_options;
    std::string m_femaleImage;
    std::string m_maleImage;
};
