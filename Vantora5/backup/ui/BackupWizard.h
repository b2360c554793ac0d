#pragma once
// The backup wizard: the open herd copied into a folder the user chooses, or uploaded to the on-line
// backup service. The herd's connection is closed for the copy and opened again before the page
// returns; the opener records the backup date when the final page reports success.
#include "backup/ui/BackupUi.h"

#include <memory>
#include <string>

class CVantoraDoc;
class CBackupResultPage;

class CBackupWizard : public CBackupWizardBase {
    Q_OBJECT
public:
    enum Page { pageIntro, pageFolder, pageOnline, pageFinish };

    explicit CBackupWizard(CVantoraDoc& document, QWidget* parent = nullptr);
    ~CBackupWizard() override;

    std::string m_strHerdFilePath;
    CVantoraDoc& GetDocument() { return m_document; }
    CBackupResultPage& GetFinishPage() { return *m_finish; }
    // Whether the final page reported a backup made.
    bool Succeeded() const;
    // Set while a request or the upload runs; closing then asks first.
    bool m_bBusy = false;
    bool m_bCancel = false;

    // Shows a failure of the service on the final page.
    void ShowServiceError(const std::string& account, int result, const CTWSBackup& client);

public slots:
    void reject() override;

private:
    CVantoraDoc& m_document;
    CBackupResultPage* m_finish;
};
