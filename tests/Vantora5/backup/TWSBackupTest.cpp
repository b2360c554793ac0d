/*
 * Drives CTWSBackup against a local HTTPS server that plays the backup service: a herd file is
 * compressed, encrypted and sent, then listed, restored and deleted. The fixture passes requests
 * on to m_service, so a test sets fields there to shape the next reply and reads its backups to
 * see what arrived. Client calls return 0 or an error code, with the matching text in
 * GetErrorText. The TWSBackupKeys tests need no server and check how a security key becomes an
 * encryption key and a check value.
 */
#include "backup/TWSBackup.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fstream>
#include <map>
#include <set>

#include "backup/KeplorDataPackage.h"
#include "backup/MiniEncryption.h"
#include "support/DatabaseFiles.h"
#include "support/FakeBackupService.h"
#include "support/HerdFixture.h"
#include "support/LocalHttpsServer.h"
#include "support/WritingCopies.h"

namespace {

using vttest::FakeBackupService;
using vttest::HttpRequest;
using vttest::HttpResponse;
using vttest::LocalHttpsServer;

// Keeps the progress reports in the order they came, so a test can look at single steps. The value
// OnProgress returns decides whether the transfer goes on.
struct ProgressClient : CTWSBackup {
    using CTWSBackup::CTWSBackup;
    std::vector<std::pair<int, std::string>> steps;
    bool cancelSending = false;
    bool OnProgress(int percent, const std::string& text) override {
        steps.emplace_back(percent, text);
        // With cancelSending set, compressing and encrypting still run, and the call stops at the
        // sending step with code 6.
        return !(cancelSending && text == "Sending data...");
    }
};

class TWSBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server =
            std::make_unique<LocalHttpsServer>([this](const HttpRequest& r) { return m_service.Handle(r); });
        // Must come before the first request: a server whose certificate is not trusted gets no
        // request at all, as the test with the stranger shows.
        m_server->TrustCertificate();
        m_herd = m_folder.Path("North Farm.hrdx");
        // 200000 equal letters and the 11 of "end of herd" make 200011 bytes. They compress to
        // very little, and the different ending would show a restored file that was cut short.
        std::ofstream(m_herd, std::ios::binary) << std::string(200000, 'h') << "end of herd";
    }
    std::string Url() const { return m_server->Url("/util/DoBackup.aspx"); }

    vttest::TempFolder m_folder;
    FakeBackupService m_service;
    // Its handler uses m_service, so it is declared after it: members are destroyed in reverse
    // order, and the server goes before the service it calls.
    std::unique_ptr<LocalHttpsServer> m_server;
    std::string m_herd;
};

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, not
// an error.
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
    // The payload is encrypted in 16-byte blocks, so its size is a multiple of 16.
    EXPECT_EQ(m_service.backups[0].payload.size() % 16, 0u);
    EXPECT_LT(m_service.backups[0].payload.size(), 2000u); // compressed
    // An ASSERT, because the next lines index into steps.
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
    // Drops the upload's reports, so the search further down sees the download's alone.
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
    // More than 32 bits can hold: cut to 32 bits, this would come back as 705032704.
    EXPECT_EQ(allowed, 5'000'000'000);
    EXPECT_EQ(used, 1234);
    EXPECT_EQ(client.GetAccountStatus("nobody", allowed, used), 1);
    // A listing that fails must leave an empty list, not the result of the earlier one.
    EXPECT_EQ(client.ListBackups("nobody", "Vantora"), 1);
    EXPECT_EQ(client.GetBackupCount(), 0u);
}

// While two other copies of the program write to the herd, each upload waits for the write under
// way: what comes back is a whole herd.
TEST_F(TWSBackupTest, AnUploadWaitsForOtherUsersWrites) {
    const std::string herd = vttest::MakeHerdFile(m_folder, "Shared.hrdx");
    vttest::WritingCopies copies(herd, 2);
    CTWSBackup client(CTWSBackup::kClientID, Url());
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(client.UploadBackup("farm", "Vantora", herd, "k", 5), 0) << i << ": " << client.GetErrorText();
    const vttest::WritingCopies::Outcome outcome = copies.Stop();
    // Without rows written meanwhile the uploads would have met no other writer, and the test
    // would prove nothing.
    EXPECT_GT(outcome.rows, 0);
    EXPECT_EQ(outcome.failed, 0);
    ASSERT_EQ(client.ListBackups("farm", "Vantora"), 0);
    ASSERT_EQ(client.GetBackupCount(), 5u);
    for (size_t i = 0; i < client.GetBackupCount(); ++i) {
        const auto info = client.GetBackup(i);
        const std::string restored = m_folder.Path("restored" + std::to_string(i) + ".hrdx");
        ASSERT_EQ(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "k", restored,
                                        info.m_lCompressedSize),
                  0)
            << client.GetErrorText();
        // SQLite answers "ok" for a sound database; a file copied in the middle of a write could
        // give a list of faults instead.
        EXPECT_EQ(vttest::ReadValue(restored, "PRAGMA integrity_check"), "ok") << i;
    }
}

TEST_F(TWSBackupTest, ServiceResultCodesAndBrokenReplies) {
    CTWSBackup client(CTWSBackup::kClientID, Url());
    // The service's own codes reach the caller unchanged, together with the text the service sent.
    for (int code : {5, 10}) {
        m_service.serviceResult = code;
        EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "", 5), code);
        EXPECT_EQ(client.GetErrorText(), "Account not found");
    }
    // A setting of m_service lasts until it is changed, so each one is undone before the next
    // case.
    m_service.serviceResult = 0;

    // Code 12 stands for a reply that arrives but cannot be used: here an element is missing,
    // further down the reply is empty. A digest that does not match gets 7 instead.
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

    // A missing local file has a code of its own, 2, and the text names its full path.
    EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_folder.Path("none.hrdx"), "", 5), 2);
    EXPECT_EQ(client.GetErrorText(), "File " + m_folder.Path("none.hrdx") + " not found");
}

TEST_F(TWSBackupTest, ImpossibleSizesAndUnsafeNamesAreRefused) {
    CTWSBackup client(CTWSBackup::kClientID, Url());
    ASSERT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "k", 5), 0);
    const auto backup = m_service.backups[0];
    const std::string target = m_folder.Path("target.hrdx");
    // Known content in the target shows whether a refused download has touched the file.
    std::ofstream(target) << "previous herd";

    // A negative or huge uncompressed length is refused before room is made for it.
    for (int32_t announced : {-5, 2'000'000'000}) {
        m_service.announcedLength = announced;
        EXPECT_EQ(client.DownloadBackup("farm", "Vantora", backup.name, backup.time, "k", target, 0), 8);
        // rfind with position 0 tests how the text begins; the error number after it is left open.
        EXPECT_EQ(client.GetErrorText().rfind("Unable to unzip file, error code: ", 0), 0u);
        EXPECT_EQ(ReadAll(target), "previous herd");
    }
    // Shorter than the data: the stream cannot finish in it.
    m_service.announcedLength = 100;
    // 100 bytes of room against the herd's 200011, so it runs out before the stream ends.
    EXPECT_EQ(client.DownloadBackup("farm", "Vantora", backup.name, backup.time, "k", target, 0), 8);
    // 0 ends the false announcement. The download below then unpacks properly and fails for its
    // target path, with 9 instead of 8.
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
    // The part after the last slash or backslash is kept, whichever system the name came from, and
    // control characters are dropped. A last part of ".." leaves an empty name, so a caller must
    // be ready for an empty result.
    for (const NameCase& c : std::initializer_list<NameCase>{{"C:\\Herds\\North.hrdx", "North.hrdx"},
                                                             {"../../etc/passwd", "passwd"},
                                                             {"..", ""},
                                                             {"C:\\Herds\\..", ""},
                                                             {"a/b\x01.hrdx", "b.hrdx"}})
        EXPECT_EQ(CTWSBackup::SafeBackupFileName(c.name), c.file) << c.name;
}

TEST_F(TWSBackupTest, KeysNeverTravelInTheClearOrToAStranger) {
    // The address is refused for its scheme, so nothing needs to listen there.
    CTWSBackup plain(CTWSBackup::kClientID, "http://127.0.0.1:9/util/DoBackup.aspx");
    EXPECT_EQ(plain.UploadBackup("farm", "Vantora", m_herd, "k", 5), 6);
    EXPECT_EQ(plain.GetErrorText(),
              "The backup service address must begin with https: http://127.0.0.1:9/util/DoBackup.aspx");

    // Answers exactly as the fixture's server does, but TrustCertificate is not called for it. A
    // request count of 0 shows that the refusal comes before the account or the key is sent.
    LocalHttpsServer stranger([this](const HttpRequest& r) { return m_service.Handle(r); });
    CTWSBackup client(CTWSBackup::kClientID, stranger.Url("/util/DoBackup.aspx"));
    EXPECT_EQ(client.UploadBackup("farm", "Vantora", m_herd, "k", 5), 6);
    EXPECT_EQ(stranger.RequestCount(), 0);
    EXPECT_TRUE(m_service.backups.empty());

    ProgressClient cancelling(CTWSBackup::kClientID, Url());
    cancelling.cancelSending = true;
    // Cancelling shares code 6 with the refused connections above; the text tells them apart.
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
    // The check value folds the key's four little-endian 32-bit words into one. Bytes 0, 4 and 15
    // make the words 1, 2, 0 and 0x80000000, which give 0x80000003.
    std::array<uint8_t, 16> k{};
    k[0] = 1;
    k[4] = 2;
    k[15] = 0x80;
    EXPECT_EQ(CTWSBackup::KeyCheckValue(k), static_cast<int32_t>(0x80000003u));
}

// Turkish letters that the 8-bit Windows form lacks: every key stays its own, and keys that form
// holds are hashed as older copies hashed them.
TEST(TWSBackupKeys, EveryLetterOfAKeyCounts) {
    // "?" is what a lossy conversion would put for ğ or ş, and "ÄŸ" is how the UTF-8 bytes of ğ,
    // C4 9F, read in the 8-bit form. Two keys hashed alike would leave a set with fewer than seven
    // entries.
    const std::vector<std::string> keys = {"anahtar ğ",         "anahtar ş", "anahtar ?", "anahtar ÄŸ",
                                           "anahtar Ä\xC5\x9F", "anahtar İ", "anahtar ı"};
    std::set<std::array<uint8_t, 16>> derived;
    std::set<int32_t> checks;
    for (const auto& key : keys) {
        derived.insert(CTWSBackup::DeriveBackupKey(key));
        checks.insert(CTWSBackup::KeyCheckValue(CTWSBackup::DeriveBackupKey(key)));
    }
    EXPECT_EQ(derived.size(), keys.size());
    EXPECT_EQ(checks.size(), keys.size());
    // The literal is split after \x80 because the 7 that follows is a hex digit and would be read
    // as part of the escape.
    const std::string older = "caf\xE9 \x80"
                              "7w%Rj2"; // "café €" in its 8-bit form, then the salt
    EXPECT_EQ(CTWSBackup::DeriveBackupKey("café €"), ComputeMd5(older.data(), older.size()));
}

// A herd whose name has letters the 8-bit Windows form lacks is listed under its own name, and only
// its own key restores it.
TEST_F(TWSBackupTest, TurkishNamesAndKeysKeepTheirLetters) {
    const std::string herd = m_folder.Path("Çiftlik_şeker.hrdx");
    // Plain text and not a database: an upload takes the file's bytes as they are.
    std::ofstream(herd, std::ios::binary) << "ğüşiöç herd";
    CTWSBackup client(CTWSBackup::kClientID, Url());
    ASSERT_EQ(client.UploadBackup("farm", "Vantora", herd, "anahtar ş", 5), 0) << client.GetErrorText();
    ASSERT_EQ(client.ListBackups("farm", "Vantora"), 0);
    ASSERT_EQ(client.GetBackupCount(), 1u);
    EXPECT_EQ(client.GetBackup(0).m_strName, herd);
    const auto info = client.GetBackup(0);
    const std::string restored = m_folder.Path("back.hrdx");
    // The second one is what "anahtar ş" would turn into if the missing letter were replaced by a
    // question mark; it must not open the backup.
    for (const char* wrong : {"anahtar ğ", "anahtar ?"})
        EXPECT_EQ(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, wrong, restored,
                                        info.m_lCompressedSize),
                  11)
            << wrong;
    ASSERT_EQ(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "anahtar ş", restored,
                                    info.m_lCompressedSize),
              0)
        << client.GetErrorText();
    EXPECT_EQ(ReadAll(restored), "ğüşiöç herd");
}

} // namespace
