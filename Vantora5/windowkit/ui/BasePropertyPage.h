#pragma once
// The base of the pages of property sheets and wizards: its title (the tab text) is the caption
// translated at construction; the first time the page is shown OnInitDialog translates its labels,
// buttons and group boxes as a dialog does.
#include "windowkit/ui/BaseDialog.h"

#include <QWidget>
#include <string>

class CBasePropertyPage : public QWidget {
    Q_OBJECT
public:
    CBasePropertyPage(int templateId, const std::string& caption, QWidget* parent = nullptr);
    explicit CBasePropertyPage(const std::string& caption, QWidget* parent = nullptr);
    explicit CBasePropertyPage(QWidget* parent = nullptr);

    // The translated caption, shown as the page's tab text.
    const QString& GetTitle() const { return m_title; }
    int GetTemplateID() const { return m_templateId; }
    void ExcludeFromTranslation(int controlId) { m_excluded.Add(controlId); }
    void ExcludeFromTranslation(const std::string& objectName) { m_excluded.Add(objectName); }
    bool IsInitialized() const { return m_initialized; }
    // Runs OnInitDialog now unless it ran already (a sheet that lays out every page first).
    void EnsureInitialized();

    // What a sheet asks of its pages: the page becomes the current one; the page is left (false
    // keeps it current); Finish was pressed on a wizard (false keeps the wizard open).
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    virtual bool OnWizardFinish() { return OnKillActive(); }
    // Next and Back on a wizard page: false keeps the page in front (a page that steps through
    // items of its own answers false until its last one).
    virtual bool OnWizardNext() { return OnKillActive(); }
    virtual bool OnWizardBack() { return OnKillActive(); }

protected:
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;

private:
    int m_templateId = 0;
    QString m_title;
    bool m_initialized = false;
    CTranslationExclusions m_excluded;
};
