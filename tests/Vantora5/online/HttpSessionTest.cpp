/*
 * Exercises CHttpSession against servers running on the local machine, so that addresses, status
 * codes, progress calls and certificate checks are seen through real requests. The tests share one
 * pattern: a server is built from a handler that makes the reply, its certificate is trusted where
 * the session has to accept it, and the returned body, the error text and m_dwStatusCode are
 * compared after a GET or a POST. Two subclasses override OnTransferProgress, the hook a POST
 * calls while data moves; one records and can cancel, the other runs the event loop inside the
 * call.
 */
#include "online/HttpSession.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/LocalHttpsServer.h"
#include "support/StandInService.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace {

using vttest::HttpRequest;
using vttest::HttpResponse;
using vttest::LocalHttpsServer;

// Keeps the progress calls in order and cancels at the call whose number, counted from 1, equals
// cancelAt. The call is stored before the comparison, so cancelAt = 1 leaves one entry; -1 matches
// no count and lets the transfer run through.
struct RecordingSession : CHttpSession {
    std::vector<std::tuple<bool, uint32_t, uint32_t>> calls;
    int cancelAt = -1;
    bool OnTransferProgress(bool sending, uint32_t done, uint32_t total) override {
        calls.emplace_back(sending, done, total);
        return static_cast<int>(calls.size()) != cancelAt;
    }
};

TEST(HttpSession, RefusesWhatIsNotAWebAddress) {
    CHttpSession session;
    std::string body, error;
    EXPECT_FALSE(session.GetWithError("ftp://example.org/x", body, error));
    EXPECT_EQ(error, "Bad URL: ftp://example.org/x");
    // The language flag is read when the error is made, so the same session now answers with the
    // Spanish text.
    session.m_bSpanish = true;
    EXPECT_FALSE(session.PostData("nonsense", "x", body, "application/xml", error));
    EXPECT_EQ(error, "Mal URL: nonsense");
    EXPECT_EQ(session.m_dwStatusCode, 0u);

    // The scheme is compared without regard to case, and the bare word "https" is not enough to
    // count as an address.
    EXPECT_TRUE(CHttpSession::IsSecureUrl("HTTPS://a"));
    EXPECT_TRUE(CHttpSession::IsSecureUrl("https://a"));
    EXPECT_FALSE(CHttpSession::IsSecureUrl("http://a"));
    EXPECT_FALSE(CHttpSession::IsSecureUrl("https"));
}

TEST(HttpSession, PostReportsItsProgressInPiecesAndHandsBackTheReply) {
    LocalHttpsServer server([](const HttpRequest& r) {
        HttpResponse response;
        response.body = std::string(5000, 'r');
        // The reply announces no length, which is why the last progress call further down carries
        // kUnknownLength instead of 5000 as its total.
        response.sendLength = false;
        response.contentType = r.headers.count("content-type") ? r.headers.at("content-type") : "";
        return response;
    });
    server.TrustCertificate();
    RecordingSession session;
    std::string body, error;
    ASSERT_TRUE(
        session.PostData(server.Url("/post"), std::string(10000, 'x'), body, "application/xml", error))
        << error;
    EXPECT_EQ(server.LastRequest().body.size(), 10000u);
    EXPECT_EQ(server.LastRequest().headers.at("content-type"), "application/xml");
    EXPECT_EQ(server.LastRequest().headers.at("user-agent"), "Vantora5");
    EXPECT_EQ(body, std::string(5000, 'r'));
    EXPECT_EQ(session.m_dwStatusCode, 200u);

    // Only the sending half is compared exactly: 10000 bytes go out in pieces of 4096, so the
    // running count reads 4096, 8192 and then 10000 after a last piece of 1808.
    std::vector<std::tuple<bool, uint32_t, uint32_t>> sent;
    for (const auto& c : session.calls)
        if (std::get<0>(c))
            sent.push_back(c);
    EXPECT_EQ(sent, (std::vector<std::tuple<bool, uint32_t, uint32_t>>{
                        {true, 4096, 10000}, {true, 8192, 10000}, {true, 10000, 10000}}));
    // Receiving: rising counts with no known total, the last call repeating the final count.
    ASSERT_FALSE(session.calls.empty());
    EXPECT_EQ(session.calls.back(), std::make_tuple(false, 5000u, CHttpSession::kUnknownLength));
}

TEST(HttpSession, StatusOutsideSuccessKeepsTheBodyAndACancelStopsThePost) {
    LocalHttpsServer server([](const HttpRequest&) {
        HttpResponse response;
        response.status = 404;
        response.body = "missing";
        return response;
    });
    server.TrustCertificate();
    RecordingSession session;
    std::string body, error;
    EXPECT_FALSE(session.GetWithError(server.Url("/x"), body, error));
    EXPECT_EQ(error, "HTTP status code = 404");
    EXPECT_EQ(body, "missing");
    EXPECT_EQ(session.m_dwStatusCode, 404u);
    EXPECT_TRUE(session.calls.empty()); // a GET reports no progress

    // The GET left the list of calls empty, so the first progress call of this POST is number 1
    // and returns false. The body still holds "missing" at this point; the cancelled POST has to
    // empty it.
    session.cancelAt = 1;
    EXPECT_FALSE(session.PostData(server.Url("/x"), std::string(9000, 'x'), body, "application/xml", error));
    EXPECT_EQ(error, "Cancelled by user");
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(session.calls.size(), 1u);

    // A failed connection keeps the status of the last complete reply.
    EXPECT_FALSE(session.GetWithError("https://127.0.0.1:1/", body, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(session.m_dwStatusCode, 404u);
}

TEST(HttpSession, AServerWithAnUntrustedCertificateIsRefused) {
    LocalHttpsServer trusted([](const HttpRequest&) { return HttpResponse{200, "ok"}; });
    trusted.TrustCertificate();
    // Same handler, but its certificate is not trusted. The trusted server beside it shows that
    // the session does accept a known certificate, so the refusal below comes from the certificate
    // and not from the setup.
    LocalHttpsServer stranger([](const HttpRequest&) { return HttpResponse{200, "ok"}; });
    CHttpSession session;
    std::string body, error;
    EXPECT_TRUE(session.GetWithError(trusted.Url("/"), body, error)) << error;
    EXPECT_EQ(body, "ok");
    EXPECT_FALSE(session.GetWithError(stranger.Url("/"), body, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(body.empty());
    // The refusal comes during the connection: the handler has not seen a request.
    EXPECT_EQ(stranger.RequestCount(), 0);
}

// A window's progress handler: it lets waiting events run, as a wizard with a progress bar and a
// Cancel button does, and tries to start a second request meanwhile.
struct PumpingSession : CHttpSession {
    int calls = 0;
    uint32_t lastSent = 0;
    std::string nestedError;
    bool OnTransferProgress(bool sending, uint32_t done, uint32_t) override {
        ++calls;
        if (sending)
            lastSent = done;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The nested POST is tried at one call only, so nestedError keeps the answer of that
        // attempt. It uses a body of its own because the outer request is still filling its
        // caller's.
        if (calls == 3) {
            std::string body;
            EXPECT_FALSE(PostData("https://127.0.0.1:1/", "x", body, "application/xml", nestedError));
        }
        return true;
    }
};

TEST(HttpSession, AProgressHandlerThatPumpsMessagesNeverStopsALargeTransfer) {
    vttest::StandInService service(vttest::StandInService::Kind::Echo);
    ASSERT_TRUE(service.IsRunning());
    // 3 MiB and 123 bytes is 3145851, which leaves a short last piece after 768 pieces of 4096.
    // The pattern starts with 0, 247, 238 and so contains zero bytes, which have to survive both
    // directions.
    std::string sent(3 * 1024 * 1024 + 123, '\0');
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>((i * 7919) >> 5);
    PumpingSession session;
    session.SetTimeoutMs(20000);
    std::string body, error;
    ASSERT_TRUE(session.PostData(service.Url("/post"), sent, body, "application/octet-stream", error))
        << error;
    const std::string md5 = QCryptographicHash::hash(QByteArray::fromStdString(sent), QCryptographicHash::Md5)
                                .toHex()
                                .toStdString();
    // The echo service answers with the byte count, a space, the MD5 in hex, a line feed and then
    // the data itself, so damage on the way up shows in the digest and damage on the way down in
    // the copy.
    EXPECT_EQ(body, std::to_string(sent.size()) + " " + md5 + "\n" + sent);
    EXPECT_EQ(session.lastSent, sent.size());
    EXPECT_EQ(service.RequestBody(1), sent);
    // The session serves one request at a time: the handler could not start another one inside it.
    EXPECT_EQ(session.nestedError, "Unable to send request");
    EXPECT_EQ(service.RequestCount(), 1);
}

} // namespace
