#pragma once
// The base of the export dialogs whose run happens on the window's thread: the window's events go
// on between animals, so that Stop works, while Export and Close wait for the run to end and
// Escape or the close box only beep. The base makes the controls every such dialog has (the
// status line, the messages box, Export, Stop, Close and help); the dialog lays them out.
#include "windowkit/ui/BaseDialog.h"

#include <functional>

class CHelpButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CExportRunDialog : public CBaseDialog {
    Q_OBJECT
public:
    using CBaseDialog::CBaseDialog;

    // Called whenever a run lets the window's events through (tests press Stop there).
    std::function<void()> m_duringRun;

    QPlainTextEdit* Log() const { return m_log; }
    QLabel* Status() const { return m_status; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* CloseButton() const { return m_close; }

    virtual void OnExport() = 0;
    void reject() override;

protected:
    // Makes the run's controls; the status line starts with `statusText`.
    void MakeRunControls(const char* statusText);
    // Starts (clearing an earlier stop) or ends a run: Export and Close wait while Stop is offered.
    void SetRunning(bool running);
    // Lets the window's events through; false once Stop was pressed.
    bool PumpMessages();

    bool m_bStopRequested = false;
    bool m_bRunning = false;
    QLabel* m_status = nullptr;
    QLabel* m_messagesLabel = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;
    CHelpButton* m_help = nullptr;
};
