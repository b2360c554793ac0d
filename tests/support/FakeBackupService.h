#pragma once
// A backup service for tests of its client and of the windows that use it: it answers the client's
// messages from backups kept in memory for one account, "farm".
#include "platform/core/DateTime.h"
#include "support/LocalHttpsServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vttest {

class FakeBackupService {
public:
    struct Stored {
        std::string name;
        int32_t length = 0;
        std::vector<uint8_t> payload;
        int32_t keyCheck = 0;
        platform::DateTime time;
        std::string securityKey;
    };

    int serviceResult = 0;     // forced result code, 0 for the normal answer
    bool omitText = false;     // leave element 15 out
    bool damageDigest = false; // flip a byte of the reply
    bool emptyReply = false;
    int32_t announcedLength = 0; // replaces element 9 of a download when not 0
    std::vector<Stored> backups;

    HttpResponse Handle(const HttpRequest& http);
};

// The fake service behind a local HTTPS server whose certificate the process trusts.
struct FakeBackupServer {
    FakeBackupService service;
    LocalHttpsServer server{[this](const HttpRequest& r) { return service.Handle(r); }};

    FakeBackupServer() { server.TrustCertificate(); }
    std::string Url() const { return server.Url("/util/DoBackup.aspx"); }
    // Makes it the address the program's backup windows use (Backup KeplorURL).
    void UseForTheProgram() const;
};

} // namespace vttest
