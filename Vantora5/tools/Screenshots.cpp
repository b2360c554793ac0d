// Draws the program's main windows on the sample herd without a display, as PNG pictures for the
// README and the documentation:
//     VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER
// scripts/screenshots runs it with a private home, so the user's settings are not touched. A window
// added to the program adds its picture here.
#include "online/ui/BrowserView.h"
#include "platform/core/MessageSink.h"
#include "setup/ui/NewHerdWizard.h"
#include "shell/ui/ExplorerView.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/VantoraApp.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <clocale>
#include <cstdio>

namespace {

QString g_folder;
int g_failures = 0;

// Lets the windows lay themselves out and paint before they are grabbed.
void Settle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(QWidget* widget, const QString& name) {
    Settle();
    const QString path = g_folder + "/" + name + ".png";
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), highlight(42, 130, 218);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return p;
}

void Click(QWidget& window, int id) {
    window.findChild<QPushButton*>(QString::number(id))->click();
}

void NewHerdWizardPages(const QString& herdFolder) {
    CNewHerdWizard wizard(nullptr);
    wizard.m_namePage.SetHerdFolder(herdFolder.toStdString());
    wizard.m_dataPage.m_nDataChoice = 0;
    wizard.show();
    Save(&wizard, "new-herd-wizard-1-species");
    Click(wizard, ID_WIZNEXT);
    wizard.findChild<QLineEdit*>("name")->setText("Sunny Hill Dairy");
    // The picture shows a usual folder; the wizard goes on in the private one.
    auto* folder = wizard.findChild<QLabel*>("folder");
    folder->setText("/home/farmer/Documents/Herds");
    Save(&wizard, "new-herd-wizard-2-name");
    folder->setText(herdFolder);
    Click(wizard, ID_WIZNEXT);
    Save(&wizard, "new-herd-wizard-3-contents");
    wizard.reject();
}

void MainWindow(CVantoraApp& app, const char* name) {
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1280, 800);
    frame->show();
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList()) {
        if (auto* explorer = qobject_cast<CExplorerView*>(sub->widget())) {
            sub->showMaximized();
            explorer->SelectGroup(0); // the main barn
        }
    }
    Save(frame, QString("main-window-") + name);
    Save(frame->GetToolBar(), QString("toolbar-") + name);
}

} // namespace

int main(int argc, char** argv) {
    RegisterVantoraUrlScheme();
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Tarnwell Software");
    QApplication::setApplicationName("Vantora5");
    std::setlocale(LC_NUMERIC, "C");
    // Nobody is there to answer a message: it is printed and answered with its default.
    platform::SetMessageSink([](const platform::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return static_cast<int>(request.buttons == platform::MsgButtons::YesNo ||
                                        request.buttons == platform::MsgButtons::YesNoCancel
                                    ? platform::IDNO
                                    : platform::IDOK);
    });
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER\n");
        return 2;
    }
    const QString herd = QFileInfo(args[1]).absoluteFilePath();
    // The program makes the herd folder the current one.
    g_folder = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(g_folder);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);

    CVantoraApp::Options options;
    options.showSplash = false;
    options.splashMilliseconds = 0;
    options.singleInstance = false;
    CVantoraApp app({args[0], herd, "/english"}, options);
    InstallHerdDocuments(app);
    if (!app.InitInstance()) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(herd));
        return 1;
    }

    NewHerdWizardPages(QDir::homePath() + "/Documents/Herds");
    MainWindow(app, "light");
    QApplication::setPalette(DarkPalette());
    MainWindow(app, "dark");
    QApplication::setPalette(light);

    app.ExitInstance();
    return g_failures == 0 ? 0 : 1;
}
