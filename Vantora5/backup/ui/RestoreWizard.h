#pragma once
// The restore wizard, run while no herd is open: a herd file written back from a backup file in a
// folder (a copy, or an old compressed one), from the volumes of an old diskette set, or from a
// backup held by the on-line backup service. Every restore is written beside its target, checked,
// and only then put in the target's place. After Close, a restored file is opened as a herd.
#include "backup/ui/BackupUi.h"
#include "platform/core/DateTime.h"

#include <string>

class CBackupResultPage;
class CTWSBackup;

class CRestoreWizard : public CBackupWizardBase {
    Q_OBJECT
public:
    enum Page { pageIntro, pageFloppy, pageFile, pageOnlineList, pageOnlineDownload, pageFinal };

    explicit CRestoreWizard(QWidget* parent = nullptr);
    ~CRestoreWizard() override;

    // Set by the page whose restore succeeded.
    std::string m_strRestoredHerdFilePath;
    CBackupResultPage& GetFinalPage() { return *m_final; }
    // Puts the text for a result code of the download on the final page.
    void ShowServiceError(const std::string& account, int result, const CTWSBackup& client);

    // The chosen on-line backup, handed from the list page to the download page.
    struct ChosenBackup {
        std::string account;
        std::string name;
        platform::DateTime time;
        int32_t compressedSize = 0;
    } m_chosen;

public slots:
    void reject() override;

private:
    CBackupResultPage* m_final;
};

// The restore command of the main window and the welcome page: refused while a herd is open; after a
// restore the file is opened through `open` (false when it could not be).
void RunRestoreWizard(bool herdOpen, const std::function<bool(const std::string&)>& open);
