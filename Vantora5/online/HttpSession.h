#pragma once
// The program's one client of the web: a GET or a POST over HTTP or HTTPS that blocks its caller
// until it ends, hands back the reply body and leaves one error text for the user. The backup and
// synchronisation clients derive from it; the update check uses it for one GET.

#include <cstdint>
#include <string>
#include <string_view>

class CHttpSession {
public:
    CHttpSession() = default;
    virtual ~CHttpSession() = default;
    CHttpSession(const CHttpSession&) = delete;
    CHttpSession& operator=(const CHttpSession&) = delete;

    // True exactly when the reply's status is 200 to 299. The body of a reply with another status
    // is handed over in full; after a failure to connect, read or a cancel it is empty.
    bool GetWithError(const std::string& url, std::string& body, std::string& error);
    bool PostData(const std::string& url, std::string_view data, std::string& body,
                  const std::string& contentType, std::string& error);

    // Told how far a POST has come, in steps of 4096 bytes; false cancels it. A total of
    // 0xFFFFFFFF means the reply gave no length.
    virtual bool OnTransferProgress(bool sending, uint32_t done, uint32_t total);

    static bool IsSecureUrl(std::string_view url);
    static constexpr uint32_t kUnknownLength = 0xFFFFFFFFu;
    static constexpr size_t kPieceSize = 4096;

    // A request that moves no byte for this long is abandoned.
    void SetTimeoutMs(int ms) { m_nTimeoutMs = ms; }

    bool m_bSpanish = false;
    uint32_t m_dwStatusCode = 0;

private:
    bool Request(bool post, const std::string& url, std::string_view data, const std::string& contentType,
                 std::string& body, std::string& error);

    int m_nTimeoutMs = 60000;
    bool m_bInRequest = false;
};
