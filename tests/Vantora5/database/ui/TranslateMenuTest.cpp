/*
 * Translates a small Qt menu tree into Spanish from a translation file made for the test, and
 * checks that titles and actions change at each depth while separators and action data stay.
 * TranslateMenu takes the texts from the map and language set globally beforehand, so the test
 * sets both first and resets both at the end.
 */
#include "database/TranslationMap.h"
#include "database/ui/TranslateMenu.h"
#include "support/DatabaseFiles.h"

#include <QMenu>
#include <QtTest>

class TranslateMenuTest : public QObject {
    Q_OBJECT
private slots:
    void translatesEveryLevelAndKeepsTheRest() {
        vttest::TempFolder folder;
        const std::string path = folder.Path("t.langdb");
        vttest::MakeDatabaseFile(path, R"sql(
            CREATE TABLE [Lookup] ([LookupID] int NOT NULL, [LookupText] varchar(255) NOT NULL,
                [English] varchar(255), [Spanish] varchar(255), [Turkish] varchar(255), [Portuguese] varchar(255),
                [Flags] int DEFAULT 0);
            INSERT INTO Lookup VALUES (1, '&File', '&File', '&Archivo', '', '', 0);
            INSERT INTO Lookup VALUES (2, '&Open...', '&Open...', '&Abrir...', '', '', 0);
            INSERT INTO Lookup VALUES (3, 'Recent', 'Recent', 'Recientes', '', '', 0);
            INSERT INTO Lookup VALUES (4, 'Deep', 'Deep', 'Profundo', '', '', 0);
            INSERT INTO Lookup VALUES (5, '100%% Cows', '100%% Cows', '100%% Vacas %s', '', '', 0);)sql");
        CTranslationMap map;
        QVERIFY(map.Open(path, nullptr));
        SetTranslationMap(&map);
        SetInterfaceLanguage(kSpanish);

        QMenu file("&File");
        QAction* open = file.addAction("&Open...");
        // The number attached to the action must survive, since translation may replace only the
        // text.
        open->setData(57601);
        file.addSeparator();
        QMenu* recent = file.addMenu("Recent");
        QMenu* deep = recent->addMenu("Deep");
        deep->addAction("100%% Cows");
        TranslateMenu(&file);
        // A null menu is accepted and does nothing; the cast tells the compiler which pointer type
        // is meant.
        TranslateMenu(static_cast<QMenu*>(nullptr));

        QCOMPARE(open->text(), QString("&Abrir..."));
        QCOMPARE(open->data().toInt(), 57601);
        QVERIFY(file.actions().at(1)->isSeparator());
        QCOMPARE(recent->title(), QString("Recientes"));
        QCOMPARE(deep->title(), QString("Profundo"));
        // The translation asks for an argument, so the English text is kept.
        QCOMPARE(deep->actions().at(0)->text(), QString("100% Cows"));
        // The map is a local object, so the global pointer to it has to be cleared before it goes
        // out of scope.
        SetTranslationMap(nullptr);
        SetInterfaceLanguage(kEnglish);
    }
};

QTEST_MAIN(TranslateMenuTest)
#include "TranslateMenuTest.moc"
