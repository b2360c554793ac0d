#pragma once
// The base of the export dialogs whose run happens on the window's thread: the window's events go
// on between animals, so that Stop works, while Export and Close wait for the run to end and
// Escape or the close box only beep.
#include "shell/ui/BaseDialog.h"

#include <functional>

class QPushButton;

class CExportRunDialog : public CBaseDialog {
    Q_OBJECT
public:
    using CBaseDialog::CBaseDialog;

    // Called whenever a run lets the window's events through (tests press Stop there).
    std::function<void()> m_duringRun;

    void reject() override;

protected:
    // The buttons a run disables (Export, Close) and enables (Stop); Stop asks the run to end.
    void SetRunButtons(QPushButton* exportButton, QPushButton* stopButton, QPushButton* closeButton);
    // Starts (clearing an earlier stop) or ends a run.
    void SetRunning(bool running);
    // Lets the window's events through; false once Stop was pressed.
    bool PumpMessages();

    bool m_bStopRequested = false;
    bool m_bRunning = false;

private:
    QPushButton* m_runExport = nullptr;
    QPushButton* m_runStop = nullptr;
    QPushButton* m_runClose = nullptr;
};
