/*
 * Points the program's home, configuration, data and runtime folders into one temporary directory,
 * so its settings stay apart from the user's own. Profile values are set before Start, and the
 * message and settings files are read afresh on each call, giving an empty text when they cannot
 * be opened. The destructor stops the program before the members go, so the folder is not removed
 * under a running process.
 */
#pragma once
// The real program started in a private home, with its messages written to a file instead of shown.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

namespace vttest {

struct ProgramRun {
    QTemporaryDir home;
    QProcess process;

    ProgramRun() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
        environment.insert("XDG_DATA_HOME", home.path() + "/data");
        environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        QDir().mkpath(home.path() + "/runtime");
        // A runtime folder is expected to be open to its owner alone.
        QFile::setPermissions(home.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A fixed locale keeps language and number formats independent of the machine; LC_ALL
        // overrides the other locale variables.
        environment.insert("LANG", "C.UTF-8");
        environment.insert("LC_ALL", "C.UTF-8");
        // Lets the program run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.insert("VANTORA_MESSAGE_LOG", MessageLog());
        process.setProcessEnvironment(environment);
    }
    ~ProgramRun() { Stop(); }
    // The program must lie in the same folder as the test executable.
    static QString Program() { return QCoreApplication::applicationDirPath() + "/Vantora5"; }
    QString MessageLog() const { return home.path() + "/messages.txt"; }
    QString Messages() const {
        QFile file(MessageLog());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void SetProfile(const QString& key, const QVariant& value) {
        // The settings object writes the file when it is destroyed, so the value is on disk when
        // this returns.
        QSettings settings(home.path() + "/config/Tarnwell Software/Vantora5.ini", QSettings::IniFormat);
        settings.setValue(key, value);
    }
    QString Settings() const {
        QFile file(home.path() + "/config/Tarnwell Software/Vantora5.ini");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void Start(const QStringList& arguments) {
        process.setProgram(Program());
        process.setArguments(arguments);
        process.start();
    }
    // Another start of the program in the same home.
    int StartAnother(const QStringList& arguments) {
        // Blocks until the second process ends. The result is its exit code, or -1 when it could
        // not start or was still running after 60 seconds and was killed.
        QProcess other;
        other.setProcessEnvironment(process.processEnvironment());
        other.start(Program(), arguments);
        if (!other.waitForFinished(60000)) {
            other.kill();
            other.waitForFinished(5000);
            return -1;
        }
        return other.exitCode();
    }
    void Stop() {
        if (process.state() == QProcess::NotRunning)
            return;
        // Asks politely first, so the program can shut down in order, and kills it only after ten
        // seconds.
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace vttest
