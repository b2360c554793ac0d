#include "backup/TWSBackup.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fstream>
#include <map>

#include "backup/KeplorDataPackage.h"
#include "backup/MiniEncryption.h"
#include "support/DatabaseFiles.h"
#include "support/LocalHttpsServer.h"

namespace {

using vttest::HttpRequest;
using vttest::HttpResponse;
using vttest::LocalHttpsServer;

// The backup service as the client meets it: one account, backups kept in memory.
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

    HttpResponse Handle(const HttpRequest& http) {
        CKeplorDataPackage request;
        request.m_WireData.assign(http.body.begin(), http.body.end());
        CKeplorDataPackage reply(19);
        if (request.Decode() != 1 || http.headers.at("content-type") != "application/octet-stream")
            return HttpResponse{500, "bad request"};
        const int type = request.GetShort(1);
        const std::string account = request.GetString(2);
        int result = account == "farm" ? 0 : 1;
        if (serviceResult)
            result = serviceResult;
        std::string text = result == 0 ? "OK" : "Account not found";
        if (result == 0) {
            switch (type) {
            case 2: {
                const auto payload = request.GetBinary(5);
                backups.push_back({request.GetString(3), request.GetLong(9), payload, request.GetLong(4),
                                   request.GetDateTime(8), request.GetString(20)});
                break;
            }
            case 3:
                reply.SetLong(16, static_cast<int32_t>(backups.size()));
                for (size_t i = 0; i < backups.size(); ++i) {
                    const int32_t n = static_cast<int32_t>(i);
                    reply.SetString(11000000 + n, backups[i].name);
                    reply.SetLong(12000000 + n, backups[i].length);
                    reply.SetLong(13000000 + n, static_cast<int32_t>(backups[i].payload.size()));
                    reply.SetDateTime(14000000 + n, backups[i].time);
                    reply.SetDateTime(15000000 + n, backups[i].time);
                }
                break;
            case 4:
            case 6: {
                auto it = std::find_if(backups.begin(), backups.end(), [&](const Stored& s) {
                    return s.name == request.GetString(3) && s.time == request.GetDateTime(8);
                });
                if (it == backups.end()) {
                    result = 10;
                    text = "No such backup";
                } else if (it->keyCheck != request.GetLong(4)) {
                    result = 11;
                    text = "The security key does not match";
                } else if (type == 4) {
                    reply.SetLong(9, announcedLength ? announcedLength : it->length);
                    reply.SetBinary(5, it->payload.data(), it->payload.size());
                } else {
                    backups.erase(it);
                }
                break;
            }
            }
        }
        reply.SetShort(11, static_cast<int16_t>(result));
        if (!omitText)
            reply.SetString(15, text);
        if (type == 1 && (result == 0 || result == 1)) {
            for (auto [id, value] : {std::pair<int32_t, int64_t>{13, 5'000'000'000}, {14, 1234}}) {
                auto e = std::make_unique<CKeplorDataPackage::CElement>();
                e->m_nID = id;
                e->m_nType = CKeplorDataPackage::typeInt64;
                e->m_llValue = value;
                reply.InsertElement(std::move(e));
            }
        }
        reply.Encode();
        HttpResponse response;
        if (emptyReply)
            return response;
        response.body.assign(reply.m_WireData.begin(), reply.m_WireData.end());
        if (damageDigest)
            response.body[3] ^= 1;
        return response;
    }
};

struct ProgressClient : CTWSBackup {
    using CTWSBackup::CTWSBackup;
    std::vector<std::pair<int, std::string>> steps;
    bool cancelSending = false;
    bool OnProgress(int percent, const std::string& text) override {
        steps.emplace_back(percent, text);
        return !(cancelSending && text == "Sending data...");
    }
};

class TWSBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server =
            std::make_unique<LocalHttpsServer>([this](const HttpRequest& r) { return m_service.Handle(r); });
        m_server->TrustCertificate();
        m_herd = m_folder.Path("North Farm.hrdx");
        std::ofstream(m_herd, std::ios::binary) << std::string(200000, 'h') << "end of herd";
    }
    std::string Url() const { return m_server->Url("/util/DoBackup.aspx"); }

    vttest::TempFolder m_folder;
    FakeBackupService m_service;
    std::unique_ptr<LocalHttpsServer> m_server;
    std::string m_herd;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TWSBackupTest, UploadListDownloadAndDelete) {
    ProgressClient client(CTWSBackup::kClientID, Url());
    ASSERT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "sécret", 5), 0) << client.GetErrorText();
    EXPECT_EQ(client.GetErrorText(), "OK");
    ASSERT_EQ(m_service.backups.size(), 1u);
    EXPECT_EQ(m_service.backups[0].name, m_herd);
    EXPECT_EQ(m_service.backups[0].length, 200011);
    EXPECT_EQ(m_service.backups[0].securityKey, "sécret");
    EXPECT_EQ(m_service.backups[0].payload.size() % 16, 0u);
    EXPECT_LT(m_service.backups[0].payload.size(), 2000u); // compressed
    ASSERT_GE(client.steps.size(), 4u);
    EXPECT_EQ(client.steps[0], std::make_pair(0, std::string("Compressing data...")));
    EXPECT_EQ(client.steps[1], std::make_pair(0, std::string("Encrypting data...")));
    for (const auto& [percent, text] : client.steps) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }

    ASSERT_EQ(client.ListBackups("farm", "Vantora"), 0);
    ASSERT_EQ(client.GetBackupCount(), 1u);
    const auto info = client.GetBackup(0);
    EXPECT_EQ(info.m_strName, m_herd);
    EXPECT_EQ(info.m_lOriginalSize, 200011);

    const std::string restored = m_folder.Path("restored.hrdx");
    client.steps.clear();
    ASSERT_EQ(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "sécret", restored,
                                    info.m_lCompressedSize),
              0)
        << client.GetErrorText();
    EXPECT_EQ(ReadAll(restored), ReadAll(m_herd));
    EXPECT_NE(std::find(client.steps.begin(), client.steps.end(),
                        std::make_pair(33, std::string("Decrypting data..."))),
              client.steps.end());

    // The wrong key is the service's refusal; the file is left alone.
    EXPECT_EQ(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "other", restored, 0),
              11);
    EXPECT_EQ(client.GetErrorText(), "The security key does not match");
    EXPECT_EQ(client.DeleteBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "sécret"), 0);
    EXPECT_TRUE(m_service.backups.empty());

    int64_t allowed = 0, used = 0;
    EXPECT_EQ(client.GetAccountStatus("farm", allowed, used), 0);
    EXPECT_EQ(allowed, 5'000'000'000);
    EXPECT_EQ(used, 1234);
    EXPECT_EQ(client.GetAccountStatus("nobody", allowed, used), 1);
    EXPECT_EQ(client.ListBackups("nobody", "Vantora"), 1);
    EXPECT_EQ(client.GetBackupCount(), 0u);
}

TEST_F(TWSBackupTest, ServiceResultCodesAndBrokenReplies) {
    CTWSBackup client(CTWSBackup::kClientID, Url());
    for (int code : {5, 10}) {
        m_service.serviceResult = code;
        EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "", 5), code);
        EXPECT_EQ(client.GetErrorText(), "Account not found");
    }
    m_service.serviceResult = 0;

    m_service.omitText = true;
    EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "", 5), 12);
    EXPECT_EQ(client.GetErrorText(), "Element ID 15: Element not found");
    m_service.omitText = false;

    m_service.damageDigest = true;
    EXPECT_EQ(client.ListBackups("farm", "Vantora"), 7);
    EXPECT_EQ(client.GetErrorText(), "CRC error -- Data may be corrupted");
    m_service.damageDigest = false;

    m_service.emptyReply = true;
    EXPECT_EQ(client.ListBackups("farm", "Vantora"), 12);
    EXPECT_EQ(client.GetErrorText(), "No data received from server");
    m_service.emptyReply = false;

    EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_folder.Path("none.hrdx"), "", 5), 2);
    EXPECT_EQ(client.GetErrorText(), "File " + m_folder.Path("none.hrdx") + " not found");
}

TEST_F(TWSBackupTest, ImpossibleSizesAndUnsafeNamesAreRefused) {
    CTWSBackup client(CTWSBackup::kClientID, Url());
    ASSERT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "k", 5), 0);
    const auto backup = m_service.backups[0];
    const std::string target = m_folder.Path("target.hrdx");
    std::ofstream(target) << "previous herd";

    // A negative or huge uncompressed length is refused before room is made for it.
    for (int32_t announced : {-5, 2'000'000'000}) {
        m_service.announcedLength = announced;
        EXPECT_EQ(client.DownloadBackup("farm", "Vantora", backup.name, backup.time, "k", target, 0), 8);
        EXPECT_EQ(client.GetErrorText().rfind("Unable to unzip file, error code: ", 0), 0u);
        EXPECT_EQ(ReadAll(target), "previous herd");
    }
    // Shorter than the data: the stream cannot finish in it.
    m_service.announcedLength = 100;
    EXPECT_EQ(client.DownloadBackup("farm", "Vantora", backup.name, backup.time, "k", target, 0), 8);
    m_service.announcedLength = 0;

    EXPECT_EQ(client.DownloadBackup("farm", "Vantora", backup.name, backup.time, "k",
                                    m_folder.Path("no such folder/x.hrdx"), 0),
              9);
    EXPECT_EQ(client.GetErrorText().rfind(
                  "Unable to write to file " + m_folder.Path("no such folder/x.hrdx") + ": ", 0),
              0u);

    struct NameCase {
        const char* name;
        const char* file;
    };
    for (const NameCase& c : std::initializer_list<NameCase>{{"C:\\Herds\\North.hrdx", "North.hrdx"},
                                                             {"../../etc/passwd", "passwd"},
                                                             {"..", ""},
                                                             {"C:\\Herds\\..", ""},
                                                             {"a/b\x01.hrdx", "b.hrdx"}})
        EXPECT_EQ(CTWSBackup::SafeBackupFileName(c.name), c.file) << c.name;
}

TEST_F(TWSBackupTest, KeysNeverTravelInTheClearOrToAStranger) {
    CTWSBackup plain(CTWSBackup::kClientID, "http://127.0.0.1:9/util/DoBackup.aspx");
    EXPECT_EQ(plain.UploadBackup("farm", "Vantora", m_herd, "k", 5), 6);
    EXPECT_EQ(plain.GetErrorText(),
              "The backup service address must begin with https: http://127.0.0.1:9/util/DoBackup.aspx");

    LocalHttpsServer stranger([this](const HttpRequest& r) { return m_service.Handle(r); });
    CTWSBackup client(CTWSBackup::kClientID, stranger.Url("/util/DoBackup.aspx"));
    EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "k", 5), 6);
    EXPECT_EQ(stranger.RequestCount(), 0);
    EXPECT_TRUE(m_service.backups.empty());

    ProgressClient cancelling(CTWSBackup::kClientID, Url());
    cancelling.cancelSending = true;
    EXPECT_EQ(cancelling.UploadBackup("farm", "Vantora", m_herd, "k", 5), 6);
    EXPECT_EQ(cancelling.GetErrorText(), "Cancelled by user");
}

TEST(TWSBackupKeys, DerivationAndCheckValue) {
    const auto a = CTWSBackup::DeriveBackupKey("secret");
    EXPECT_EQ(a, CTWSBackup::DeriveBackupKey("secret"));
    EXPECT_NE(CTWSBackup::KeyCheckValue(a), CTWSBackup::KeyCheckValue(CTWSBackup::DeriveBackupKey("secreT")));
    // The empty key is the digest of the salt alone.
    const auto empty = CTWSBackup::DeriveBackupKey("");
    const auto salt = ComputeMd5("7w%Rj2", 6);
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), salt.begin()));
    std::array<uint8_t, 16> k{};
    k[0] = 1;
    k[4] = 2;
    k[15] = 0x80;
    EXPECT_EQ(CTWSBackup::KeyCheckValue(k), static_cast<int32_t>(0x80000003u));
}

} // namespace
