/*
 * Lets the user choose an RFID reader with its port, baud rate and tag options, try it with a live
 * scan and store the choice. Opening the dialog shuts down the program's current reader, which
 * frees its port for the list, and then selects the stored settings. The test button sets up that
 * same shared reader from the controls and makes the dialog its target, so tags come back through
 * event(). Settings are written only in accept(), while done() and the destructor end a test scan
 * however the dialog goes away.
 */
#include "testday/ui/TrovanGR251SetupDlg.h"

#include "database/Messages.h"
#include "testday/RFIDReader.h"
#include "testday/SerialRFIDReader.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QVBoxLayout>

namespace {
// The object name is the control's number in decimal, so findChild can look it up as "2080".
// Returning the pointer lets the call wrap a `new` expression.
template <class T> T* Named(T* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

// True when the device can be opened now: a port another program holds is not offered.
bool PortIsFree(const std::string& path) {
    if (path.empty() || !QFile::exists(QString::fromStdString(path)))
        return false;
    // QSerialPort opens a port for exclusive use, so a trial open fails while another program
    // holds it or when the user has no right to it.
    QSerialPort port;
    port.setPortName(QString::fromStdString(path));
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // The probe gives the port back, or the test scan could not open it later.
    port.close();
    return true;
}
} // namespace

CTrovanGR251SetupDlg::CTrovanGR251SetupDlg(CVTDatabase* herd, QWidget* parent)
    : CBaseDialog(IDD, parent), m_herd(herd) {
    setWindowTitle("RFID Reader Setup");
    auto* layout = new QVBoxLayout(this);

    auto* configure = new QGroupBox("Configure Reader", this);
    auto* grid = new QGridLayout(configure);
    grid->addWidget(new QLabel("Reader to use:", configure), 0, 0, 1, 2);
    m_type = Named(new QComboBox(configure), 2080);
    grid->addWidget(m_type, 1, 0, 1, 2);
    grid->addWidget(new QLabel("COM Port:", configure), 2, 0);
    m_port = Named(new QComboBox(configure), 2078);
    grid->addWidget(m_port, 2, 1);
    grid->addWidget(Named(new QLabel("Baud Rate:", configure), 2081), 3, 0);
    m_baud = Named(new QComboBox(configure), 2079);
    grid->addWidget(m_baud, 3, 1);
    m_convertHex = Named(new QCheckBox("Convert hex tags to decimal.", configure), 1134);
    grid->addWidget(m_convertHex, 4, 0, 1, 2);
    m_removeCountryCodes = Named(new QCheckBox("Remove country code from tags.", configure), 2089);
    grid->addWidget(m_removeCountryCodes, 5, 0, 1, 2);
    layout->addWidget(configure);

    auto* test = new QGroupBox("Test Reader", this);
    auto* testGrid = new QGridLayout(test);
    m_test = Named(new QPushButton("Start", test), 1985);
    // Push buttons in a dialog are auto-default, so without this Enter could start a scan.
    m_test->setAutoDefault(false);
    testGrid->addWidget(m_test, 0, 0);
    m_prompt = Named(new QLabel(test), 1524);
    testGrid->addWidget(m_prompt, 0, 1);
    testGrid->addWidget(new QLabel("Tag read:", test), 1, 0, 1, 2);
    m_tag = Named(new QLineEdit(test), 2027);
    m_tag->setReadOnly(true);
    testGrid->addWidget(m_tag, 2, 0, 1, 2);
    layout->addWidget(test);
    layout->addLayout(MakeButtonRow(m_help, "3"));

    // These signals also fire when code changes the selection, so filling the lists in
    // OnInitDialog reaches the handlers too.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { OnReaderTypeChanged(); });
    connect(m_port, &QComboBox::currentIndexChanged, this, [this] { OnPortOrBaudChanged(); });
    connect(m_baud, &QComboBox::currentIndexChanged, this, [this] { OnPortOrBaudChanged(); });
    connect(m_test, &QPushButton::clicked, this, [this] { OnTestReader(); });
}

// Covers a dialog destroyed without done(). Running EndTestScan twice does no harm: the second
// time there is no target to remove and no running reader.
CTrovanGR251SetupDlg::~CTrovanGR251SetupDlg() {
    EndTestScan();
}

void CTrovanGR251SetupDlg::done(int result) {
    EndTestScan();
    CBaseDialog::done(result);
}

void CTrovanGR251SetupDlg::EndTestScan() {
    CRFIDReader* reader = GetCurrentRFIDReader();
    // Repeats until the reader no longer lists the dialog, so a window added more than once is
    // fully removed. This happens even when the reader is not running.
    while (reader->IsTargetWindow(this))
        reader->RemoveTargetWindow(this);
    if (reader->IsRunning()) {
        reader->Stop();
        reader->Shutdown();
        SetCurrentRFIDReader(nullptr);
    }
}

bool CTrovanGR251SetupDlg::OnInitDialog() {
    m_prompt->clear();
    m_test->setEnabled(false);
    m_help->SetHelpTopic("RFIDSetupDlg");

    // The first item added to an empty combo box becomes current and emits a change, which would
    // run OnReaderTypeChanged before the other lists are filled.
    m_type->blockSignals(true);
    // "(none)" must stay in row 0: ValidateSelection and the fallback selection below rely on it.
    m_type->addItem(QString::fromStdString(Translate("(none)")), int(kNoReader));
    m_type->addItem("I.D.ology LightningROD", int(kIDologyReader));
    m_type->addItem("Trovan GR-251", int(kTrovanGR251));
    m_type->addItem("Trovan LID-572/573/575", int(kTrovanLID572));
    m_type->blockSignals(false);

    CRFIDReader* reader = GetCurrentRFIDReader();
    // Kept for ShowRestartHint, since the dialog does not start this reader again.
    m_wasRunning = reader->IsRunning();
    if (m_wasRunning) {
        CWaitCursor wait;
        if (!reader->Stop())
            TranslatedMessageBox("Vantora is unable to stop the RFID reader");
    }
    // Asked apart from IsRunning, because a reader can be initialized without running. A failed
    // Stop is reported, but the shutdown is still tried.
    if (reader->IsInitialized()) {
        CWaitCursor wait;
        reader->Shutdown();
    }
    // Replacing the reader waits for its thread, so its port is free to be listed below.
    SetCurrentRFIDReader(nullptr);

    for (int n : SerialPortNumbers()) {
        const std::string path = SerialDevicePath(n);
        if (PortIsFree(path))
            m_port->addItem(QString::fromStdString(FormatText("COM %d (%s)", n, path.c_str())), n);
    }
    for (int rate : {300, 1200, 2400, 4800, 9600, 19200})
        m_baud->addItem(QString::number(rate), rate);

    RFIDReaderSettings settings;
    GetRFIDReaderSettings(settings);
    // -1 stands for no stored baud rate.
    if (settings.baudRate == -1)
        settings.baudRate = 9600;
    m_type->setCurrentIndex(0);
    // findData gives -1 for a type that is not listed, and "(none)" then stays selected.
    if (int i = m_type->findData(settings.readerType); i >= 0)
        m_type->setCurrentIndex(i);
    // A stored port that is busy or gone is not in the list: findData returns -1, nothing is
    // selected, and ValidateSelection asks for a port.
    m_port->setCurrentIndex(m_port->findData(settings.port));
    m_baud->setCurrentIndex(m_baud->findData(settings.baudRate));
    m_test->setEnabled(settings.port != -1 && settings.baudRate != -1);
    m_convertHex->setChecked(settings.convertHexToDecimal);
    m_removeCountryCodes->setChecked(settings.removeCountryCodes);
    // Sets the final state from the lists, not from the stored values: a stored port 3 that is not
    // listed leaves index -1, so Start ends up disabled.
    OnReaderTypeChanged();
    return CBaseDialog::OnInitDialog();
}

void CTrovanGR251SetupDlg::OnReaderTypeChanged() {
    const int type = m_type->currentIndex() < 0 ? kNoReader : m_type->currentData().toInt();
    const bool reader = type != kNoReader;
    m_port->setEnabled(reader);
    m_baud->setEnabled(reader);
    m_tag->setEnabled(reader);
    m_test->setEnabled(reader && m_port->currentIndex() >= 0 && m_baud->currentIndex() >= 0);
    // Each tag option applies to one reader type. A disabled box keeps its check mark, and
    // accept() still stores it.
    m_convertHex->setEnabled(type == kTrovanGR251);
    m_removeCountryCodes->setEnabled(type == kIDologyReader);
}

// The reader type is not consulted: with "(none)" both lists are disabled, so the user cannot
// change them.
void CTrovanGR251SetupDlg::OnPortOrBaudChanged() {
    m_test->setEnabled(m_port->currentIndex() >= 0 && m_baud->currentIndex() >= 0);
}

bool CTrovanGR251SetupDlg::ValidateSelection() {
    if (m_type->currentIndex() == 0)
        return true;
    if (m_port->currentIndex() < 0) {
        TranslatedMessageBox("Select a COM port from the list.");
        return false;
    }
    // Only this type must have a baud rate; for the others a missing one is passed on as -1.
    if (m_type->currentData().toInt() == kTrovanGR251 && m_baud->currentIndex() < 0) {
        TranslatedMessageBox("Select a baud rate from the list.");
        return false;
    }
    return true;
}

// The reader's own state, not the button's text, decides between start and stop. If stopping
// fails, the button still says "Stop" and can be pressed again.
void CTrovanGR251SetupDlg::OnTestReader() {
    CRFIDReader* reader = GetCurrentRFIDReader();
    if (reader->IsRunning()) {
        m_prompt->clear();
        CWaitCursor wait;
        if (!reader->Stop()) {
            ShowMessageText(FormatTranslated("Unable to stop reader: %s", reader->GetErrorText().c_str()));
            return;
        }
        if (!reader->Shutdown()) {
            ShowMessageText(
                FormatTranslated("Unable to shutdown reader: %s", reader->GetErrorText().c_str()));
            return;
        }
        reader->RemoveFrontWindow();
        m_test->setText(QString::fromStdString(Translate("Start")));
        m_tag->clear();
        return;
    }
    if (!ValidateSelection())
        return;
    const int port = m_port->currentData().toInt();
    const int baudRate = m_baud->currentIndex() < 0 ? -1 : m_baud->currentData().toInt();
    const int type = m_type->currentData().toInt();
    CWaitCursor wait;
    // A reader of another type is shut down and dropped before its successor is created, so it no
    // longer holds the port.
    if (reader->GetReaderType() != type) {
        reader->Shutdown();
        SetCurrentRFIDReader(nullptr);
    }
    if (type == kNoReader)
        return;
    if (GetCurrentRFIDReader()->GetReaderType() != type)
        SetCurrentRFIDReader(CreateRFIDReader(type));
    // Fetched again because the pointer from the top may belong to a reader that has been
    // replaced.
    reader = GetCurrentRFIDReader();
    if (!reader->Initialize(port, baudRate, m_convertHex->isChecked(), m_removeCountryCodes->isChecked())) {
        // A set-up the user cancelled needs no error message.
        if (!reader->WasCancelled())
            ShowMessageText(
                FormatTranslated("Unable to initialize reader: %s", reader->GetErrorText().c_str()));
        return;
    }
    if (!reader->Start()) {
        reader->Shutdown();
        ShowMessageText(FormatTranslated("Unable to start reader: %s", reader->GetErrorText().c_str()));
        return;
    }
    // Registered only once the reader runs, so a failed start leaves no target behind.
    reader->AddTargetWindow(this, m_herd);
    m_prompt->setText(QString::fromStdString(Translate("Scan a tag.")));
    m_test->setText(QString::fromStdString(Translate("Stop")));
}

bool CTrovanGR251SetupDlg::event(QEvent* event) {
    if (event->type() == CRFIDTagEvent::kType) {
        OnRFIDTagRead();
        return true;
    }
    return CBaseDialog::event(event);
}

// The event only announces a tag; the tag itself is taken from the reader. An empty one leaves the
// last tag on show.
void CTrovanGR251SetupDlg::OnRFIDTagRead() {
    RFID_TAG_INFO info;
    GetCurrentRFIDReader()->TakeTagRead(info);
    if (!info.tag.empty())
        m_tag->setText(QString::fromStdString(info.tag));
}

void CTrovanGR251SetupDlg::ShowRestartHint(int readerType) {
    if (m_wasRunning && readerType != kNoReader)
        TranslatedMessageBox("Please restart the RFID reader by clicking on the RFID icon in the toolbar.",
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

void CTrovanGR251SetupDlg::accept() {
    if (!ValidateSelection())
        return;
    RFIDReaderSettings settings;
    settings.readerType = m_type->currentIndex() < 0 ? kNoReader : m_type->currentData().toInt();
    // Port and baud rate are stored even with "(none)" chosen, so they are selected again next
    // time.
    settings.port = m_port->currentIndex() < 0 ? -1 : m_port->currentData().toInt();
    settings.baudRate = m_baud->currentIndex() < 0 ? -1 : m_baud->currentData().toInt();
    settings.convertHexToDecimal = m_convertHex->isChecked();
    settings.removeCountryCodes = m_removeCountryCodes->isChecked();
    SaveRFIDReaderSettings(settings);
    ShowRestartHint(settings.readerType);
    CBaseDialog::accept();
}

// Uses the stored type, not the one in the list, because the choices made here are being dropped.
void CTrovanGR251SetupDlg::reject() {
    RFIDReaderSettings settings;
    GetRFIDReaderSettings(settings);
    ShowRestartHint(settings.readerType);
    CBaseDialog::reject();
}
