/*
 * Answers HTTP requests on a loopback port, over TLS or plain. An accepted connection becomes a
 * socket owned by the listening server; Serve collects its bytes until Complete finds a whole
 * request, passes that to the handler, writes the reply and closes. Everything runs from Qt
 * signals, so nothing is answered unless the thread's event loop turns. The certificate is made in
 * the constructor, before listening starts, because each TLS socket is given it on arrival.
 */
#include "support/LocalHttpsServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <stdexcept>

namespace vttest {

namespace {

// Takes the raw descriptor instead of letting Qt build a plain socket, so the owner can choose
// between a TLS and a TCP socket. The callback must be set before listening starts.
class SslTcpServer : public QTcpServer {
public:
    std::function<void(qintptr)> onConnection;

protected:
    void incomingConnection(qintptr descriptor) override { onConnection(descriptor); }
};

// A fresh self-signed certificate for 127.0.0.1, made by the openssl tool.
void MakeCertificate(QSslCertificate& certificate, QSslKey& key) {
    QTemporaryDir dir;
    const QString keyFile = dir.filePath("key.pem");
    const QString certFile = dir.filePath("cert.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", keyFile, "-out", certFile});
    // The wait also fails when the tool cannot be started, so a machine without openssl ends here
    // too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make a test certificate");
    QFile c(certFile), k(keyFile);
    c.open(QIODevice::ReadOnly);
    k.open(QIODevice::ReadOnly);
    certificate = QSslCertificate(c.readAll(), QSsl::Pem);
    key = QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        throw std::runtime_error("the test certificate could not be read");
}

// Parses the bytes gathered so far and returns true once the headers and the whole body are there.
// Until then the caller keeps its buffer and tries again from the start. For example, with the
// blank line at offset 40 and a length of 5, the body starts at 44 and 49 bytes are needed.
bool Complete(const QByteArray& data, HttpRequest& request) {
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0).toStdString();
    request.path = first.value(1).toStdString();
    request.headers.clear();
    // Splitting at the line feed leaves a carriage return on each line; trimming the value removes
    // it.
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower().toStdString()] =
                lines[i].mid(colon + 1).trimmed().toStdString();
    }
    // A request without this header gets an empty entry here, which converts to 0, so it is
    // complete as soon as its headers are.
    const qsizetype length = QByteArray::fromStdString(request.headers["content-length"]).toLongLong();
    if (data.size() - (end + 4) < length)
        return false;
    request.body = data.mid(end + 4, length).toStdString();
    return true;
}

} // namespace

void LocalHttpsServer::EnsureApplication() {
    // Qt keeps references to argc and argv for the life of the application object, hence the
    // statics.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vttest";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives as long as the test program
    }
}

LocalHttpsServer::LocalHttpsServer(Handler handler, bool secure)
    : m_handler(std::move(handler)), m_secure(secure) {
    EnsureApplication();
    if (m_secure)
        MakeCertificate(m_certificate, m_key);
    auto server = std::make_unique<SslTcpServer>();
    server->onConnection = [this, s = server.get()](qintptr descriptor) {
        QTcpSocket* socket = nullptr;
        if (m_secure) {
            auto* ssl = new QSslSocket(s);
            // The descriptor, certificate and key must be in place before the handshake starts.
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(m_certificate);
            ssl->setPrivateKey(m_key);
            ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(s);
            socket->setSocketDescriptor(descriptor);
        }
        Serve(socket);
    };
    // Port 0 lets the system pick a free one, so servers can run side by side; Url reads the
    // chosen port back.
    server->listen(QHostAddress::LocalHost, 0);
    m_server = std::move(server);
}

// Defined here because the header only forward declares QTcpServer, and deleting it needs the full
// type.
LocalHttpsServer::~LocalHttpsServer() = default;

bool LocalHttpsServer::IsListening() const {
    return m_server && m_server->isListening();
}

std::string LocalHttpsServer::Url(const std::string& path) const {
    return (m_secure ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_server->serverPort()) +
           path;
}

// Changes the default for the whole process, and the authority stays there after this server has
// ended. Call it before the client makes its connection.
void LocalHttpsServer::TrustCertificate() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(config);
}

void LocalHttpsServer::Serve(QTcpSocket* socket) {
    // Shared with the lambda, so the partial request lives as long as the connection does.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        HttpRequest request;
        if (!Complete(*buffer, request))
            return;
        buffer->clear();
        ++m_requests;
        m_last = request;
        const HttpResponse response = m_handler(request);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        head += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
        if (response.sendLength)
            head += "Content-Length: " + QByteArray::number(qsizetype(response.body.size())) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        socket->write(QByteArray::fromStdString(response.body));
        // Pending bytes are still sent before the socket closes; the disconnected signal then
        // deletes it.
        socket->disconnectFromHost();
    });
}

} // namespace vttest
