/*
 * Puts a message request before the user as a modal box, or, in a run nobody watches, writes it to
 * a log and answers it from a prepared list. A request's enumerations are mapped to Qt's on the
 * way in, and the button pressed is mapped to an answer id on the way out. One table serves both
 * directions, and both sinks share one rule for when no answer is given. The environment decides
 * at startup which sink goes to SetMessageSink.
 */
#include "platform/ui/WindowMessageSink.h"

#include "platform/core/Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>

namespace platform {

namespace {

// The answer of a box closed without a button: the one that backs out.
int BackingOutAnswer(MsgButtons buttons) {
    // The default takes the sets that have a Cancel button; the three named above it have none, so
    // each names its own way out.
    switch (buttons) {
    case MsgButtons::Ok:
        return IDOK;
    case MsgButtons::YesNo:
        return IDNO;
    case MsgButtons::AbortRetryIgnore:
        return IDABORT;
    default:
        return IDCANCEL;
    }
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // With no default label above, a compiler can warn when an enumerator is added but not
    // handled. A value outside the enumeration gets a lone OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Each button and the answer it gives.
constexpr std::pair<QMessageBox::StandardButton, int> kAnswers[] = {
    {QMessageBox::Ok, IDOK},         {QMessageBox::Cancel, IDCANCEL}, {QMessageBox::Yes, IDYES},
    {QMessageBox::No, IDNO},         {QMessageBox::Retry, IDRETRY},   {QMessageBox::Abort, IDABORT},
    {QMessageBox::Ignore, IDIGNORE},
};

int AnswerOf(int button, MsgButtons buttons) {
    for (const auto& [standard, answer] : kAnswers)
        if (button == standard)
            return answer;
    // Closing the box with Escape or its title bar.
    return BackingOutAnswer(buttons);
}

QMessageBox::StandardButton ButtonOf(int answer) {
    for (const auto& [standard, given] : kAnswers)
        if (answer == given)
            return standard;
    return QMessageBox::NoButton;
}

} // namespace

int ShowMessageBox(const MessageRequest& request) {
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), ButtonsOf(request.buttons),
                    QApplication::activeWindow());
    // Left to detect the format itself, Qt would render a text holding tags such as <b> as markup
    // instead of showing it as written.
    box.setTextFormat(Qt::PlainText);
    // An answer missing from the table, or one whose button this box lacks, gives null here, and
    // Qt then picks the default button.
    if (QAbstractButton* button = box.button(ButtonOf(request.defaultAnswer)))
        box.setDefaultButton(qobject_cast<QPushButton*>(button));
    return AnswerOf(box.exec(), request.buttons);
}

MessageSink InstallWindowMessageSink() {
    return SetMessageSink(&ShowMessageBox);
}

MessageSink LoggingMessageSink(const std::string& logPath, const std::string& answers) {
    static const std::pair<const char*, int> kNames[] = {{"yes", IDYES},       {"no", IDNO},
                                                         {"ok", IDOK},         {"cancel", IDCANCEL},
                                                         {"retry", IDRETRY},   {"abort", IDABORT},
                                                         {"ignore", IDIGNORE}};
    // The returned function holds the queue by shared pointer, so its copies draw on one list and
    // an answer is used once among them.
    auto queue = std::make_shared<std::deque<int>>();
    std::istringstream list(answers);
    // Words that match no name are skipped without taking a turn: "yes,maybe,no" queues IDYES and
    // IDNO. An empty list leaves the queue empty.
    for (std::string word; std::getline(list, word, ',');)
        for (const auto& [name, answer] : kNames)
            if (EqualsNoCase(Trim(word), name))
                queue->push_back(answer);
    return [logPath, queue](const MessageRequest& request) {
        // The temporary stream closes at the end of this statement, so the text is handed to the
        // file before the answer is returned. Binary mode keeps the line end a single byte on
        // every platform.
        std::ofstream(logPath, std::ios::app | std::ios::binary) << request.text << '\n';
        if (queue->empty())
            return BackingOutAnswer(request.buttons);
        // The answer isn't matched against the request's buttons, so the list has to follow the
        // order in which the messages appear.
        const int answer = queue->front();
        queue->pop_front();
        return answer;
    };
}

bool InstallMessageSinkForRun() {
    const QByteArray log = qgetenv("VANTORA_MESSAGE_LOG");
    // qgetenv gives an empty array for an unset variable as well as an empty one, so both mean
    // message boxes.
    if (log.isEmpty()) {
        InstallWindowMessageSink();
        return false;
    }
    SetMessageSink(LoggingMessageSink(log.toStdString(), qgetenv("VANTORA_MESSAGE_ANSWERS").toStdString()));
    return true;
}

} // namespace platform
