/*
 * Shows a conversion in a window and runs it on the window's own thread. A zero timer starts
 * RunConversion, which calls Convert; that builds a CConversion with this dialog as its UI and
 * stays inside Run until the end. The window remains responsive because the conversion calls Pump,
 * which handles waiting events in the middle of the run, including a click on Cancel. The running
 * flag decides whether the button asks to stop the conversion or closes the window.
 */
#include "ConvertVTDBDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"

namespace {

constexpr const char* kCaption = "Vantora";

// Returns the number of the button pressed, which matters for the yes/no question; callers that
// show a plain OK box ignore it.
int Ask(const std::string& text, platform::MsgButtons buttons, platform::MsgIcon icon) {
    platform::MessageRequest request;
    request.text = text;
    request.caption = kCaption;
    request.buttons = buttons;
    request.icon = icon;
    return platform::ShowMessage(request);
}

} // namespace

CConvertVTDBDlg::CConvertVTDBDlg(std::vector<std::string> arguments, std::unique_ptr<IOldHerdSource> source,
                                 QWidget* parent)
    : QDialog(parent), m_arguments(std::move(arguments)), m_source(std::move(source)) {
    setObjectName("102");
    setWindowTitle("Vantora Database Conversion Utility");
    auto* layout = new QVBoxLayout(this);
    m_headline = Label(1004, "Vantora is converting");
    m_sourceLine = Label(1000, "");
    m_middle = Label(1005, "to");
    m_destinationLine = Label(1001, "");
    m_activity = Label(1002, "");
    m_activity->setMinimumHeight(36);
    for (QLabel* l : {m_headline, m_sourceLine, m_middle, m_destinationLine, m_activity})
        layout->addWidget(l);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1003");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    layout->addWidget(new QLabel("Messages:", this));
    m_messages = new QPlainTextEdit(this);
    m_messages->setObjectName("1006");
    m_messages->setReadOnly(true);
    m_messages->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_messages, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_button = new QPushButton("Cancel", this);
    m_button->setObjectName("2");
    row->addWidget(m_button);
    row->addStretch();
    layout->addLayout(row);
    // The button is wired to reject for good. Only its label changes between Cancel and Close,
    // while reject looks at the running flag.
    connect(m_button, &QPushButton::clicked, this, &CConvertVTDBDlg::reject);
    resize(560, 480);
    // The run starts once the window shows.
    QTimer::singleShot(0, this, &CConvertVTDBDlg::RunConversion);
}

// The conversion refers to the source and to this dialog, and closes the source as it is
// destroyed. It is declared after the source in the class and therefore goes first; that order
// must be kept.
CConvertVTDBDlg::~CConvertVTDBDlg() = default;

QLabel* CConvertVTDBDlg::Label(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps a path or message that contains "<" from being shown as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void CConvertVTDBDlg::ShowActivity(const std::string& text) {
    m_activity->setText(QString::fromStdString(text));
}

void CConvertVTDBDlg::ShowProgress(int percent) {
    m_progress->setValue(percent);
}

void CConvertVTDBDlg::ShowMessages(const std::string& text) {
    // The whole text is replaced each time, so painting is held back until the cursor is at the
    // end again. The newest line stays in view without a jump to the top.
    m_messages->setUpdatesEnabled(false);
    m_messages->setPlainText(QString::fromStdString(text));
    m_messages->moveCursor(QTextCursor::End);
    m_messages->ensureCursorVisible();
    m_messages->setUpdatesEnabled(true);
}

void CConvertVTDBDlg::ShowFailure(const std::string& text) {
    // Called from inside Run. Clearing the flag first means that closing the window no longer asks
    // whether to stop a run that has already failed. Convert carries on after this returns and
    // sets the lines of the window once more.
    m_running = false;
    m_headline->clear();
    m_sourceLine->clear();
    m_destinationLine->clear();
    m_middle->setText(QString::fromStdString(text));
    m_activity->clear();
    m_button->setText("Close");
    m_progress->setValue(0);
    Ask(text, platform::MsgButtons::Ok, platform::MsgIcon::Error);
}

void CConvertVTDBDlg::ShowNotice(const std::string& text) {
    Ask(text, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

void CConvertVTDBDlg::Pump() {
    // Events handled here can call reject while the conversion is still on the stack, so nothing
    // reached from here may destroy the conversion.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CConvertVTDBDlg::RunConversion() {
    Convert();
    // With a user present the window stays open for reading, unless Convert has already closed it.
    if (!m_unattended)
        return;
    // Nobody is there to read the message area or press Close: the area goes to the log, and the
    // program ends with its exit code.
    if (m_conversion && (m_conversion->GetErrorCount() > 0 || m_conversion->GetWarningCount() > 0)) {
        std::string lines = m_conversion->GetMessages();
        // Message lines are joined with a carriage return and a line feed; the log gets line feeds
        // alone.
        std::erase(lines, '\r');
        Ask(lines, platform::MsgButtons::Ok, platform::MsgIcon::None);
    }
    // A run without errors has already closed the dialog through accept, and a second call would
    // end it twice.
    if (isVisible())
        done(m_success ? QDialog::Accepted : QDialog::Rejected);
}

void CConvertVTDBDlg::Convert() {
    m_running = true;
    // Paths are taken as given: on this system a path may begin with "/" and is never a switch.
    const std::string sourcePath = m_arguments.size() > 0 ? m_arguments[0] : std::string();
    const std::string destinationPath = m_arguments.size() > 1 ? m_arguments[1] : std::string();
    // A missing argument was turned into an empty string above, so absent and empty paths are
    // refused alike, before a conversion object exists.
    if (sourcePath.empty() || destinationPath.empty()) {
        m_running = false;
        m_headline->clear();
        m_middle->setText("Missing one or more arguments to ConvertVTDB!");
        m_button->setText("Close");
        if (m_unattended)
            Ask("Missing one or more arguments to ConvertVTDB!", platform::MsgButtons::Ok,
                platform::MsgIcon::None);
        return;
    }
    // Shown as the system names them; the conversion works on the bytes.
    m_sourceLine->setText(QFile::decodeName(QByteArray::fromStdString(sourcePath)));
    m_destinationLine->setText(QFile::decodeName(QByteArray::fromStdString(destinationPath)));
    m_conversion = std::make_unique<CConversion>(sourcePath, destinationPath, *m_source, *this);
    m_conversion->SetLanguage(platform::Profile::GetInt("Settings", "Language", 1));
    // Blocks until the run is over; clicks and repaints are served through Pump in the meantime.
    const bool ok = m_conversion->Run();
    const bool cancelled = m_conversion->IsCancelRequested();
    m_running = false;
    if (ok) {
        // Success means that the new file is in place. Errors in single tables or rows do not take
        // it away, and an unattended run with such errors still ends as accepted.
        m_success = true;
        std::string final;
        if (m_conversion->GetErrorCount() > 0)
            final = m_conversion->GetWarningCount() > 0
                        ? "There were errors and warnings during conversion.  See the message area for details."
                        : "There were some errors during conversion.  See the message area for details.";
        // Warnings alone leave the text empty: 0 errors and 3 warnings close the window at once,
        // just as a clean run does, while 1 error keeps it open.
        if (final.empty()) {
            accept();
            return;
        }
        Ask(final, platform::MsgButtons::Ok, platform::MsgIcon::None);
        m_button->setText("Close");
    }
    // Reached by a failed run, a cancelled run and a run that finished with errors, so the wording
    // below has to suit all three.
    m_sourceLine->clear();
    m_destinationLine->clear();
    m_headline->clear();
    m_middle->clear();
    m_activity->setText(cancelled ? "The conversion was cancelled by the user."
                                  : "There were some errors during conversion.  See the message area for details.");
    m_button->setText("Close");
}

// Escape and the window's close box come here as well as the button. During a run the dialog must
// stay, because the conversion is still using it.
void CConvertVTDBDlg::reject() {
    if (!m_running) {
        QDialog::reject();
        return;
    }
    // The question is asked from within Pump, so the conversion stands still until it is answered,
    // and No lets it go on where it was.
    if (Ask("Are you sure you want to stop the conversion?", platform::MsgButtons::YesNo,
            platform::MsgIcon::Question) == platform::IDYES) {
        // This sets a flag and nothing more. The conversion stops at its next check, and Convert
        // then shows that it was cancelled.
        m_conversion->RequestCancel();
        m_progress->setValue(0);
        m_button->setText("Close");
    }
}
