#pragma once
// A small HTTP(S) server on 127.0.0.1 for the clients of the backup and companion services. It runs
// on the test's own thread: the clients' requests spin a local event loop that serves it. Each
// server has its own freshly made certificate; TrustCertificate() adds it to the process's trusted
// authorities, so a server whose certificate is not trusted stands for a wrong one.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

class QTcpServer;
class QTcpSocket;

namespace vttest {

struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    bool sendLength = true; // without it the body ends when the connection closes
};

class LocalHttpsServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // secure false: plain HTTP.
    explicit LocalHttpsServer(Handler handler, bool secure = true);
    ~LocalHttpsServer();

    bool IsListening() const;
    std::string Url(const std::string& path) const; // https://127.0.0.1:port/path
    void TrustCertificate() const;
    QByteArray CertificatePem() const { return m_certificate.toPem(); }
    int RequestCount() const { return m_requests; }
    const HttpRequest& LastRequest() const { return m_last; }

    // Makes sure a Qt application object exists for the event loops (GoogleTest programs have none).
    static void EnsureApplication();

private:
    void Serve(QTcpSocket* socket);

    Handler m_handler;
    bool m_secure;
    std::unique_ptr<QTcpServer> m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_requests = 0;
    HttpRequest m_last;
};

} // namespace vttest
