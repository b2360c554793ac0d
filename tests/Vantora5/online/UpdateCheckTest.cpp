// The check for a newer version: reading the version text, comparing it with the installed version,
// and the answer the user reads for each reply of the web site.
#include "online/UpdateCheck.h"

#include "platform/core/Profile.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <QFile>

using vttest::HttpRequest;
using vttest::HttpResponse;
using vttest::LocalHttpsServer;

namespace {

// Parses a text the tests expect to be readable. A failure is reported with the text, but the test
// goes on with whatever the parser left in v.
CVTVersion Version(const char* text) {
    CVTVersion v;
    EXPECT_TRUE(ParseVersionText(text, v)) << text;
    return v;
}

} // namespace

TEST(UpdateCheck, VersionTextAndComparison) {
    // The three digits after the point are one number, so 5.009A is 9 and 5.010A is 10, and the
    // higher number wins although both letters are A. Between 5.007B and 5.007C the numbers are
    // equal and the letter decides.
    struct Case {
        const char* installed;
        const char* available;
        bool newer;
    } cases[] = {
        {"5.007B", "5.007C", true},  {"5.007C", "5.007C", false},
        {"5.009A", "5.010A", true},  {"5.999Z", "6.000 ", true}, // the numbers decide before the letter
        {"5.007C", "5.007B", false}, {"5.010A", "5.009Z", false},
        {"5.007C", "4.999Z", false}, {"5.007C", "X.YYYZ\r\n", false}, // not a version: non-digits read 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(Version(c.available), Version(c.installed)), c.newer)
            << c.installed << " -> " << c.available;

    const CVTVersion v = Version("5.007C trailing text");
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 7);
    EXPECT_EQ(v.letter, 'C');
    // Formatting pads the number back to three digits, so 7 is written as 007.
    EXPECT_EQ(FormatVersion(v), "5.007C");
    EXPECT_EQ(Version("6.12xA").minor, 12); // the leading digits of the three
    CVTVersion none;
    // "5.8" does not have the full form with three digits and a letter and is refused, whereas
    // "X.YYYZ" above has the form and is read as zeros.
    EXPECT_FALSE(ParseVersionText("5.8", none));
    // Tied to the version of the program itself: this text has to change together with it.
    EXPECT_EQ(FormatVersion(GetVTVersion()), "5.007C");
}

TEST(UpdateCheck, TheAnswerForEachReply) {
    vttest::TempFolder settings;
    // The settings go to a temporary folder before the web site address is written, so the user's
    // own settings are not touched.
    platform::Profile::SetFolderForTesting(settings.Path(""));
    int status = 200;
    std::string body;
    // The handler reads status and body by reference at each request, so the loop below changes
    // the reply without a new server.
    LocalHttpsServer server([&](const HttpRequest&) {
        HttpResponse r{status, body};
        r.contentType = "text/plain";
        return r;
    });
    server.TrustCertificate();
    const std::string site = server.Url("");
    platform::Profile::WriteString("Settings", "WebSite", site);
    const std::string address = GetMakerSiteAddress("/VT/VTVersion.txt");
    EXPECT_EQ(address, site + "/VT/VTVersion.txt");
    const CVTVersion installed = Version("5.007C");

    // The status chooses the opening sentence: 404, 403 and 503 each have their own. Among the 200
    // replies, an older version counts as up to date. The text with a zero byte needs its length
    // of 7 spelled out, and it is split into two literals because the digits after \0 would
    // otherwise be read as part of the escape.
    struct Case {
        int status;
        std::string body;
        bool newer;
        std::string message;
    } cases[] = {
        {200, "5.008A\r\n", true,
         "A new version of Vantora (5.008A) is available for download.\nClick 'Download Now' to download the "
         "new "
         "version."},
        {200, "5.007C", false, "Your current version (5.007C) is up to date."},
        {200, "5.007B", false, "Your current version (5.007C) is up to date."},
        {200, "5.8", false, "Unable to determine the latest version of Vantora:\n"},
        {200,
         std::string("5.0\0"
                     "09Z",
                     7),
         false, "Unable to determine the latest version of Vantora:\n"},
        {404, "gone", false,
         "Unable to get the new Vantora version information from the Internet:\nHTTP status code = 404"},
        {403, "no", false, "Unable to determine the latest version of Vantora:\nHTTP status code = 403"},
        {503, "busy", false, "An error occurred on the server:\nHTTP status code = 503"},
    };
    for (const Case& c : cases) {
        status = c.status;
        body = c.body;
        const CUpdateCheckResult result = CheckForNewerVersion(address, installed);
        EXPECT_EQ(result.newer, c.newer) << c.body;
        EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(server.LastRequest().method, "GET");
    EXPECT_EQ(server.LastRequest().path, "/VT/VTVersion.txt");
}

TEST(UpdateCheck, OnlyAnHttpsAddressIsAsked) {
    vttest::TempFolder settings;
    platform::Profile::SetFolderForTesting(settings.Path(""));
    // The last argument makes this a plain http server. It offers 9.999Z, which would count as
    // newer if it were asked, so the false result and the request count of 0 together show that it
    // was not.
    LocalHttpsServer plain([](const HttpRequest&) { return HttpResponse{200, "9.999Z"}; }, false);
    platform::Profile::WriteString("Settings", "WebSite", plain.Url(""));
    const std::string address = GetMakerSiteAddress("/VT/VTVersion.txt");
    const CUpdateCheckResult result = CheckForNewerVersion(address, Version("5.007C"));
    EXPECT_FALSE(result.newer);
    EXPECT_EQ(result.message,
              "Unable to determine the latest version of Vantora:\nThe update address must begin "
              "with https: " +
                  address);
    EXPECT_EQ(plain.RequestCount(), 0);

    // A host alone is asked over https.
    platform::Profile::WriteString("Settings", "WebSite", "updates.example.org");
    EXPECT_EQ(GetMakerSiteAddress("/VT/LatestVersion.asp"),
              "https://updates.example.org/VT/LatestVersion.asp");
}

// The support e-mail command is offered once the desktop's mail hand-over can be found; a probe that
// found nothing looks again next time, one that found it does not.
TEST(UpdateCheck, TheMailProbeLooksAgainUntilItFindsTheMailProgram) {
    vttest::TempFolder bin;
    const QByteArray path = qgetenv("PATH");
    // With only an empty folder on the path the probe cannot find a program. This first check also
    // needs that no earlier call in the same process has found one, because a positive answer is
    // kept.
    qputenv("PATH", QByteArray::fromStdString(bin.Path("")));
    EXPECT_FALSE(IsMAPIAvailable());
    const std::string program = bin.Path("xdg-email");
    vttest::WriteFileBytes(program, "#!/bin/sh\nexit 0\n");
    // The file has to be executable by its owner to count as a program.
    QFile::setPermissions(QString::fromStdString(program), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(IsMAPIAvailable());
    QFile::remove(QString::fromStdString(program));
    // The program is gone, but the earlier success is remembered and not looked up again.
    EXPECT_TRUE(IsMAPIAvailable());
    // The path belongs to the whole process, so later tests get the original value back.
    qputenv("PATH", path);
}
