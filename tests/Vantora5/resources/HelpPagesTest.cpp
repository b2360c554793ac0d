// Every help topic a window names (its "?" button or Help on Current Window) has its page, in
// English and in Spanish, so no window answers with "No help file was found for this topic.".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace {

QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The topics the program's windows name, each with the file that names it: the literals of
// `SetHelpTopic(...)` and `m_helpTopic = ...` (both branches of a choice), of the variable a
// `SetHelpTopic(name)` passes, and the topic a backup wizard hands its base.
std::map<QString, QString> NamedTopics() {
    const QString root = QStringLiteral(VT_SOURCE_DIR);
    const QRegularExpression comment(R"(//[^\n]*)");
    const QRegularExpression literal(R"re("([A-Za-z][A-Za-z0-9]*)")re");
    const QRegularExpression byName(R"(SetHelpTopic\(\s*([A-Za-z_]\w*)\s*\))");
    const QRegularExpression wizard(R"re(CBackupWizardBase\(\s*\w+\s*,\s*"([A-Za-z0-9]+)")re");
    std::map<QString, QString> topics;
    QDirIterator it(root + "/Vantora5", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString text = ReadAll(path);
        text.remove(comment);
        const QString file = QFileInfo(path).fileName();
        QStringList variables;
        for (auto m = byName.globalMatch(text); m.hasNext();)
            variables << m.next().captured(1);
        for (auto m = wizard.globalMatch(text); m.hasNext();)
            topics.emplace(m.next().captured(1), file);
        for (const QString& statement : text.split(QRegularExpression("[;{}]"))) {
            bool names = statement.contains("SetHelpTopic(") ||
                         statement.contains(QRegularExpression(R"(\bm_helpTopic\s*=[^=])"));
            for (const QString& v : variables)
                names = names || statement.contains(QRegularExpression("\\b" + v + "\\s*=[^=]"));
            if (!names)
                continue;
            for (auto m = literal.globalMatch(statement); m.hasNext();)
                topics.emplace(m.next().captured(1), file);
        }
    }
    return topics;
}

} // namespace

TEST(HelpPages, EveryTopicTheWindowsNameHasItsEnglishAndSpanishPage) {
    const QString help = QStringLiteral(VT_SOURCE_DIR) + "/Vantora5/resources/help/";
    const std::map<QString, QString> topics = NamedTopics();
    // The explorer, the details window, the lists and reports, the dialogs: far more than a few.
    EXPECT_GT(topics.size(), 70u);
    for (const char* known :
         {"HerdExplorer", "AnimalDetailsView", "ListView", "TestDayDataEntryDlg", "AddEditEventDlgNewEvent",
          "EnrollHeifersDlg", "ExitReasonsDlg", "BackupWizard"})
        EXPECT_TRUE(topics.count(known)) << known;
    std::string missing;
    for (const auto& [topic, file] : topics) {
        for (const char* language : {"English", "Spanish"}) {
            const QString page = ReadAll(help + language + "/" + topic + ".htm");
            // A page of its own: a title and a heading, and some paragraphs below them.
            const bool complete = page.contains("<title>") && page.contains("<h1>") &&
                                  page.count("<p>") + page.count("<li>") >= 2;
            if (!complete)
                missing += "\n  " + std::string(language) + "/" + topic.toStdString() + ".htm (named in " +
                           file.toStdString() + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "help pages missing or empty:" << missing;
}

// The Spanish page is a translation, not a copy of the English one.
TEST(HelpPages, SpanishPagesAreTranslated) {
    const QString help = QStringLiteral(VT_SOURCE_DIR) + "/Vantora5/resources/help/";
    for (const QString& name : QDir(help + "English").entryList({"*.htm"})) {
        const QString english = ReadAll(help + "English/" + name);
        const QString spanish = ReadAll(help + "Spanish/" + name);
        EXPECT_FALSE(spanish.isEmpty()) << name.toStdString();
        EXPECT_NE(english, spanish) << name.toStdString();
    }
}
