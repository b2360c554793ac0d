#pragma once
// The message log of a herd: the entries the synchronisation services wrote to the herd's ErrorLog
// table, newest first, with their date, severity and message. The user deletes selected entries or
// all that the log shows, prints the list, and opens the animal an entry names by double-clicking it.
#include "windowkit/ui/BaseView.h"

#include <string>

class CHerdWindowDocument;
class CVTListCtrl;
class QToolBar;

class CLogView : public CBaseView {
    Q_OBJECT
public:
    explicit CLogView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;

    // Reads the entries again; nothing before the initial update.
    void LoadEntries();
    void OnDeleteSelected();
    void OnDeleteAll();
    void OnPrint();
    void OnDoubleClick();

    // The message as shown: a synchronisation message that begins with an animal's identifier (a
    // number other than 0) and a colon is shown without them.
    static std::string DisplayMessage(const std::string& source, const std::string& message);
    // The animal an entry names (its message begins with a number other than 0 and -1 and a
    // colon), or -1.
    static int AnimalOfMessage(const std::string& message);
    static std::string SeverityText(int severity);

    CVTListCtrl* GetList() const { return m_list; }
    QToolBar* GetToolBar() const { return m_toolbar; }

private:
    CHerdWindowDocument* HerdWindows() const;
    void RegisterCommands();

    CVTListCtrl* m_list = nullptr;
    QToolBar* m_toolbar = nullptr;
    bool m_initialised = false;
};
