#pragma once
// The small dialogs of the on-line backups: the account's backups with their deletion and the herd's
// security key and number of kept backups; the security key asked before a deletion; the address
// of the backup service.
#include "windowkit/ui/BaseDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CTWSBackup;
class CVantoraDoc;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class CManageKeplorBackupsDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CManageKeplorBackupsDlg(CVantoraDoc& document, QWidget* parent = nullptr);
    ~CManageKeplorBackupsDlg() override;

    void FillBackupList();
    void OnDelete();
    void accept() override;
    CTWSBackup& GetClient() { return *m_client; }

protected:
    bool OnInitDialog() override;

private:
    int m_nMaxBackups;
    std::unique_ptr<CTWSBackup> m_client;
    CVantoraDoc& m_document;
    int64_t m_nSpaceAllowed = 0;
    int64_t m_nSpaceUsed = 0;
    std::string m_strAccount;
    QLineEdit* m_key;
    QSpinBox* m_max;
    QTreeWidget* m_list;
    QPushButton* m_delete;
    QLabel* m_space;
};

class CGetSecurityKeyDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CGetSecurityKeyDlg(QWidget* parent = nullptr);
    std::string m_strPrompt;
    std::string m_strKey;
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_prompt;
    QLineEdit* m_key;
};

class CChangeKeplorURLDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CChangeKeplorURLDlg(QWidget* parent = nullptr);
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    QLineEdit* m_url;
};

// The longest security key.
inline constexpr size_t kMaxSecurityKeyLength = 50;
