// The pictures of the main toolbar's buttons as a user meets them: every button shows a picture of
// its own at the normal and the tablet size, in a light and a dark palette, with no icon theme and
// with one; a disabled button looks disabled; the menu item of a button's command shows its picture.
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/HerdFixture.h"
#include "windowkit/ui/CommandIcons.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The standard names our own test theme carries, each with a picture unlike any of ours.
const char* const kThemeNames[] = {"edit-find", "document-open", "document-new", "edit-delete",
                                   "help-contents"};

QPalette LightPalette() {
    return QStyleFactory::create("Fusion")->standardPalette();
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// The picture as it stands on the window.
QImage OnWindow(const QPixmap& picture, int size, const QColor& window) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(window);
    QPainter painter(&image);
    painter.drawPixmap((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    return image;
}

int Luminance(QRgb c) {
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// Share of the picture's pixels that stand out clearly from the window, by lightness alone (as they
// would for a reader who tells colours apart poorly).
double StandingOut(const QImage& image, const QColor& window) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(Luminance(image.pixel(x, y)) - Luminance(window.rgb())) >= 90)
                ++count;
    return double(count) / (image.width() * image.height());
}

// Mean difference in lightness between the picture and the window.
double Contrast(const QImage& image, const QColor& window) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += std::abs(Luminance(image.pixel(x, y)) - Luminance(window.rgb()));
    return sum / (image.width() * image.height());
}

// Share of pixels where two pictures differ plainly.
double Difference(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                90)
                ++count;
        }
    return double(count) / (a.width() * a.height());
}

// The largest colourfulness of any pixel (0 for grey).
int MostColourful(const QImage& image) {
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            most = std::max(most, std::max({qRed(p), qGreen(p), qBlue(p)}) -
                                      std::min({qRed(p), qGreen(p), qBlue(p)}));
        }
    return most;
}

// A small freedesktop icon theme: fixed 32-pixel pictures only, each a plain shape of its own.
void WriteTheme(const QString& root) {
    QDir().mkpath(root + "/TestTheme/32x32/actions");
    QFile index(root + "/TestTheme/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=TestTheme\nDirectories=32x32/actions\n\n"
                "[32x32/actions]\nSize=32\nContext=Actions\nType=Fixed\n");
    index.close();
    int i = 0;
    for (const char* name : kThemeNames) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(QRect(2 + 5 * i, 2, 8, 28), QColor::fromHsv(60 * i, 255, 200));
        painter.fillRect(QRect(2, 4 + 5 * i, 28, 6), QColor::fromHsv(60 * i + 30, 255, 120));
        painter.end();
        QVERIFY(image.save(root + "/TestTheme/32x32/actions/" + name + ".png"));
        ++i;
    }
}

// The action of a command anywhere in the menu bar's menus.
QAction* FindInMenus(const QList<QAction*>& actions, int id) {
    for (QAction* action : actions) {
        if (action->menu()) {
            emit action->menu()->aboutToShow();
            if (QAction* inner = FindInMenus(action->menu()->actions(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

class CommandIconsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    QTemporaryDir m_themes;
    std::unique_ptr<CVantoraApp> m_app;
    const QPalette m_startPalette = QApplication::palette();

    CVantoraApp& StartApp() {
        m_app = vttest::StartProgram();
        return *m_app;
    }
    QToolBar* ToolBar() { return m_app->GetMainFrame()->findChild<QToolBar*>("59392"); }
    QList<QAction*> Buttons() {
        QList<QAction*> buttons;
        for (QAction* a : ToolBar()->actions())
            if (!a->isSeparator())
                buttons.append(a);
        return buttons;
    }
    // No theme at all, or the small test theme.
    void UseTheme(bool theme) {
        if (theme) {
            WriteTheme(m_themes.path());
            QIcon::setThemeSearchPaths({m_themes.path()});
            QIcon::setThemeName("TestTheme");
        } else {
            QIcon::setThemeSearchPaths({m_themes.path() + "/none"});
            QIcon::setThemeName("NoSuchTheme");
        }
    }

private slots:
    void initTestCase() { QApplication::setStyle("Fusion"); }
    void init() {
        static int run = 0;
        vttest::StartWithoutWelcome(m_settings.path() + QString("/%1").arg(++run));
    }
    void cleanup() {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        QApplication::setPalette(m_startPalette);
    }

    void everyButtonShowsAPictureOfItsOwn_data() {
        QTest::addColumn<bool>("theme");
        QTest::newRow("no icon theme") << false;
        QTest::newRow("with an icon theme") << true;
    }
    void everyButtonShowsAPictureOfItsOwn() {
        QFETCH(bool, theme);
        UseTheme(theme);
        StartApp();
        const QList<QAction*> buttons = Buttons();
        QCOMPARE(buttons.size(), 16);
        for (const auto& [paletteName, palette] :
             {std::pair{"light", LightPalette()}, {"dark", DarkPalette()}}) {
            QApplication::setPalette(palette);
            const QColor window = palette.color(QPalette::Window);
            for (int size : {32, 64}) {
                std::vector<QImage> pictures;
                for (QAction* button : buttons) {
                    const QString what = QString("%1 at %2 in the %3 palette")
                                             .arg(button->toolTip())
                                             .arg(size)
                                             .arg(paletteName);
                    const QPixmap pixmap = button->icon().pixmap(size, size);
                    // Whole size: the large buttons of tablet mode get no shrunken picture.
                    QVERIFY2(pixmap.width() == size, qPrintable(what));
                    pictures.push_back(OnWindow(pixmap, size, window));
                    QImage empty(size, size, QImage::Format_ARGB32);
                    empty.fill(window);
                    QVERIFY2(Difference(pictures.back(), empty) >= 0.08, qPrintable(what + " is empty"));
                    // How a theme's pictures read is the theme's affair; ours must read on both.
                    if (pictures.back() ==
                        OnWindow(OwnCommandIcon(button->data().toInt()).pixmap(size, size), size, window))
                        QVERIFY2(StandingOut(pictures.back(), window) >= 0.08,
                                 qPrintable(what + " is hard to see"));
                }
                for (size_t i = 0; i < pictures.size(); ++i)
                    for (size_t j = i + 1; j < pictures.size(); ++j)
                        QVERIFY2(Difference(pictures[i], pictures[j]) >= 0.05,
                                 qPrintable(QString("%1 and %2 look alike at %3 in the %4 palette")
                                                .arg(buttons[i]->toolTip(), buttons[j]->toolTip())
                                                .arg(size)
                                                .arg(paletteName)));
            }
        }

        // With the theme, the standard commands show the theme's picture where the theme has it whole,
        // and our own drawing at the tablet size the theme lacks.
        for (QAction* button : buttons) {
            const int id = button->data().toInt();
            const QString name = CommandIconThemeName(id);
            const QImage shown32 = button->icon().pixmap(32, 32).toImage();
            const QImage own32 = OwnCommandIcon(id).pixmap(32, 32).toImage();
            QCOMPARE(shown32 == QIcon::fromTheme(name).pixmap(32, 32).toImage(), theme && !name.isEmpty());
            QCOMPARE(shown32 == own32, !theme || name.isEmpty());
            QCOMPARE(button->icon().pixmap(64, 64).toImage(), OwnCommandIcon(id).pixmap(64, 64).toImage());
        }
    }

    void ourDrawingsFollowThePalette() {
        // The outline takes the palette's text colour: dark on a light window, light on a dark one, so
        // the drawing keeps its shape where a fixed dark outline would sink into a dark window.
        UseTheme(false);
        const QIcon open = OwnCommandIcon(32842);
        QVERIFY(!open.isNull());
        QVERIFY(OwnCommandIcon(1).isNull());
        QApplication::setPalette(LightPalette());
        const QImage light = open.pixmap(32, 32).toImage();
        QApplication::setPalette(DarkPalette());
        const QImage dark = open.pixmap(32, 32).toImage();
        // A pixel of the outline at the folder's left edge.
        QVERIFY(Luminance(light.pixel(3, 18)) < 80);
        QVERIFY(Luminance(dark.pixel(3, 18)) > 180);
    }

    void aDisabledButtonLooksDisabled_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void aDisabledButtonLooksDisabled() {
        QFETCH(bool, dark);
        UseTheme(false);
        const QPalette palette = dark ? DarkPalette() : LightPalette();
        QApplication::setPalette(palette);
        StartApp();
        const QColor window = palette.color(QPalette::Window);
        // Without a herd, Add Event has nothing to act on.
        QAction* addEvent = nullptr;
        for (QAction* a : Buttons())
            if (a->data().toInt() == 32819)
                addEvent = a;
        QVERIFY(addEvent);
        QVERIFY(!addEvent->isEnabled());
        auto* button = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(addEvent));
        QVERIFY(button);
        const QImage grabbed = button->grab().toImage();
        // The green plus of the enabled picture is gone: the button is grey.
        QVERIFY(MostColourful(OnWindow(addEvent->icon().pixmap(32, 32), 32, window)) > 100);
        QVERIFY(MostColourful(grabbed) < 40);

        // Every picture is greyed and stands out less from the window.
        for (QAction* a : Buttons()) {
            for (int size : {32, 64}) {
                const QImage normal = OnWindow(a->icon().pixmap(size, size, QIcon::Normal), size, window);
                const QImage disabled = OnWindow(a->icon().pixmap(size, size, QIcon::Disabled), size, window);
                QVERIFY2(MostColourful(disabled) < 40, qPrintable(a->toolTip()));
                QVERIFY2(Contrast(disabled, window) < 0.6 * Contrast(normal, window),
                         qPrintable(a->toolTip()));
            }
        }
    }

    void theMenuItemOfAButtonsCommandShowsItsPicture() {
        UseTheme(false);
        CVantoraApp& app = StartApp();
        vttest::TempFolder folder;
        QVERIFY(app.OpenDocumentFile(vttest::MakeHerdFile(folder, "herd.hrdx")));
        QStringList inMenus;
        for (QAction* button : Buttons()) {
            const int id = button->data().toInt();
            QAction* item = FindInMenus(m_app->GetMainFrame()->menuBar()->actions(), id);
            if (!item)
                continue;
            inMenus << button->toolTip();
            QCOMPARE(item->icon().pixmap(16, 16).toImage(), button->icon().pixmap(16, 16).toImage());
            QVERIFY(!item->icon().pixmap(16, 16).isNull());
        }
        for (const char* command :
             {"Quick Search", "Open", "New", "Delete", "Add Event", "Add Reminder", "Show Pedigree",
              "Show Progeny", "Calendar", "Enter Test Day Data", "Import Data", "Enroll New Animals",
              "Synchronize", "Backup Herd Database"})
            QVERIFY2(inMenus.contains(command), command);

        // The item stays a menu item, with its own text and accelerator, though it shares the button's
        // action.
        QMenuBar* bar = m_app->GetMainFrame()->menuBar();
        QCOMPARE(FindInMenus(bar->actions(), 57636)->text(), QString("&Quick Search..."));
        QCOMPARE(FindInMenus(bar->actions(), 57636)->shortcut(), QKeySequence("Ctrl+F"));
        QCOMPARE(FindInMenus(bar->actions(), 32851)->shortcut(), QKeySequence("Del"));
        QCOMPARE(FindInMenus(bar->actions(), 32819)->text(), QString("&Add Event..."));
    }
};

QTEST_MAIN(CommandIconsTest)
#include "CommandIconsTest.moc"
