#pragma once
// The client of the on-line backup service: account status, upload of the herd file (compressed
// and encrypted), the list of an account's backups, download into a herd file, delete. Every
// request is one HTTPS POST of a backup-service message; every failure is a result code with an
// English error text the caller shows.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/HttpSession.h"
#include "platform/core/DateTime.h"

class CKeplorDataPackage;

class CTWSBackup : public CHttpSession {
public:
    // Result codes of the client; the service's own are 0, 1, 5, 10 and 11.
    enum Result {
        resultSuccess = 0,
        resultFileNotFound = 2,
        resultFileUnreadable = 3,
        resultTransferFailed = 6,
        resultFormat = 7,
        resultUnzip = 8,
        resultWriteFailed = 9,
        resultBadReply = 12,
    };

    struct CBackupInfo {
        std::string m_strName; // the herd file's full path on the computer that made the backup
        int32_t m_lOriginalSize = 0;
        int32_t m_lCompressedSize = 0;
        platform::DateTime m_dtBackup;
        platform::DateTime m_dtOther;
    };

    CTWSBackup(int32_t clientID, std::string url);
    ~CTWSBackup() override;

    int GetAccountStatus(const std::string& account, int64_t& storageAllowed, int64_t& storageUsed);
    int UploadBackup(const std::string& account, const std::string& product, const std::string& path,
                     const std::string& securityKey, int32_t maxBackups);
    int ListBackups(const std::string& account, const std::string& product);
    // Without a target path the backup is written under its own file name in the current folder.
    int DownloadBackup(const std::string& account, const std::string& product, const std::string& name,
                       const platform::DateTime& backupTime, const std::string& securityKey,
                       const std::string& targetPath, int32_t expectedSize);
    int DeleteBackup(const std::string& account, const std::string& product, const std::string& name,
                     const platform::DateTime& backupTime, const std::string& securityKey);

    std::string GetErrorText() const { return m_strError; }
    void ClearBackupList() { m_Backups.clear(); }
    size_t GetBackupCount() const { return m_Backups.size(); }
    const CBackupInfo& GetBackup(size_t i) const { return *m_Backups.at(i); }

    int SendRequest(CKeplorDataPackage& request, CKeplorDataPackage& reply);

    // Told of each step with its percentage; false during the transfer cancels it.
    virtual bool OnProgress(int percent, const std::string& text);
    bool OnTransferProgress(bool sending, uint32_t done, uint32_t total) override;

    static std::array<uint8_t, 16> DeriveBackupKey(std::string_view securityKey);
    static int32_t KeyCheckValue(const std::array<uint8_t, 16>& key);
    // A backup's name as a plain file name: the text after its last folder separator, or empty
    // when nothing usable is left ("..", control characters only).
    static std::string SafeBackupFileName(std::string_view backupName);

    static constexpr int32_t kClientID = 19;

protected:
    int32_t m_nClientID;
    int32_t m_nExpectedSize = -1;
    std::string m_strURL;
    std::string m_strError;
    std::vector<std::unique_ptr<CBackupInfo>> m_Backups;

private:
    int Exchange(CKeplorDataPackage& request, CKeplorDataPackage& reply, int requestType,
                 const std::string& account);
};
