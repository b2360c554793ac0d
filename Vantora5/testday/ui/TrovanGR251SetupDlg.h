#pragma once
// "RFID Reader Setup": the reader type, its serial port, baud rate and tag options, with a test
// scan that shows each tag read. Opening it ends whatever reader runs; it never leaves one running.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVTDatabase;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CTrovanGR251SetupDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 374 };
    // `herd` (borrowed) is where a test scan's tags are looked up.
    explicit CTrovanGR251SetupDlg(CVTDatabase* herd, QWidget* parent = nullptr);
    ~CTrovanGR251SetupDlg() override;

    void accept() override;
    void reject() override;
    void done(int result) override;
    // Starts or stops the test scan (the "Start"/"Stop" button).
    void OnTestReader();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    void OnReaderTypeChanged();
    void OnPortOrBaudChanged();
    bool ValidateSelection();
    void OnRFIDTagRead();
    void ShowRestartHint(int readerType);
    // A test scan left on ends with the dialog, and the dialog leaves the reader's targets.
    void EndTestScan();

    CVTDatabase* m_herd;
    bool m_wasRunning = false;
    QComboBox* m_type;
    QComboBox* m_port;
    QComboBox* m_baud;
    QCheckBox* m_convertHex;
    QCheckBox* m_removeCountryCodes;
    QPushButton* m_test;
    QLabel* m_prompt;
    QLineEdit* m_tag;
    CHelpButton* m_help = nullptr;
};
