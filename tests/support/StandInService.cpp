/*
 * Runs the service as a child process and talks to it through its standard output and a shared
 * temporary folder. The constructor waits for the port, then adds the certificate from the folder
 * to this process's default TLS settings; a failure in either step leaves the port at 0.
 * Afterwards the folder is the sole channel back: requests are counted and read from the files
 * found there.
 */
#include "support/StandInService.h"

#include "platform/core/Profile.h"
#include "support/LocalHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>

namespace vttest {

StandInService::StandInService(Kind kind) {
    LocalHttpsServer::EnsureApplication();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(VT_STANDIN_SERVICE, {kind == Kind::Backup ? "backup" : "echo", m_folder.path()});
    // The first line names the port once the certificate is written.
    while (m_process.waitForReadyRead(30000) || m_process.canReadLine()) {
        // Output may arrive in pieces, so a partial line goes back to waiting. A timeout with no
        // full line ends the loop with the port still 0.
        if (!m_process.canReadLine())
            continue;
        const QByteArray line = m_process.readLine().trimmed();
        // "ready 8443" gives 8443; text that is no number gives 0, which counts as not running.
        if (line.startsWith("ready "))
            m_port = line.mid(6).toInt();
        break;
    }
    QFile cert(m_folder.filePath("cert.pem"));
    if (m_port > 0 && cert.open(QIODevice::ReadOnly)) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(QSslCertificate::fromData(cert.readAll(), QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(config);
    } else {
        m_port = 0;
    }
}

StandInService::~StandInService() {
    m_process.kill();
    // The process must be gone before the members are destroyed, since the temporary folder it
    // works in goes with them.
    m_process.waitForFinished(10000);
}

std::string StandInService::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

void StandInService::UseForTheProgram() const {
    platform::Profile::WriteString("Backup", "KeplorURL", Url("/util/DoBackup.aspx"));
}

int StandInService::RequestCount() const {
    return static_cast<int>(QDir(m_folder.path()).entryList({"request-*.bin"}, QDir::Files).size());
}

std::string StandInService::RequestBody(int n) const {
    QFile file(m_folder.filePath(QString("request-%1.bin").arg(n)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace vttest
