// A stand-in service in a process of its own, so that a client's requests and its progress
// handler's message pumping run against a server that the client's event loop does not drive.
//
//   vtservicestandin echo|backup FOLDER
//
// Serves HTTPS on 127.0.0.1 with a fresh certificate, writes the certificate to FOLDER/cert.pem and
// every request body it receives to FOLDER/request-N.bin, then prints "ready PORT" on its own line.
// "echo" answers with the size and the MD5 of the body it received on a line of their own, followed
// by the body itself; "backup" answers as the backup
// service does for the account "farm". It ends when the process that started it ends.
#include "support/FakeBackupService.h"
#include "support/LocalHttpsServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/prctl.h>

int main(int argc, char** argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const std::string mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    vttest::FakeBackupService backups;
    int received = 0;
    auto keep = [&](const vttest::HttpRequest& request) {
        QFile file(folder + QString("/request-%1.bin").arg(++received));
        if (file.open(QIODevice::WriteOnly))
            file.write(request.body.data(), static_cast<qint64>(request.body.size()));
    };
    vttest::LocalHttpsServer server([&](const vttest::HttpRequest& request) {
        keep(request);
        if (mode == "backup")
            return backups.Handle(request);
        vttest::HttpResponse response;
        response.contentType = "text/plain";
        response.body =
            std::to_string(request.body.size()) + " " +
            QCryptographicHash::hash(QByteArray::fromStdString(request.body), QCryptographicHash::Md5)
                .toHex()
                .toStdString() +
            "\n" + request.body;
        return response;
    });
    QFile cert(folder + "/cert.pem");
    if (!server.IsListening() || !cert.open(QIODevice::WriteOnly) || cert.write(server.CertificatePem()) < 0)
        return 1;
    cert.close();
    const QUrl url(QString::fromStdString(server.Url("/")));
    std::printf("ready %d\n", url.port());
    std::fflush(stdout);
    return app.exec();
}
