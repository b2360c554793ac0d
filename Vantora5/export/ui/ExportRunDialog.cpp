#include "export/ui/ExportRunDialog.h"

#include <QApplication>
#include <QPushButton>

void CExportRunDialog::SetRunButtons(QPushButton* exportButton, QPushButton* stopButton,
                                     QPushButton* closeButton) {
    m_runExport = exportButton;
    m_runStop = stopButton;
    m_runClose = closeButton;
    connect(stopButton, &QPushButton::clicked, this, [this] { m_bStopRequested = true; });
    connect(closeButton, &QPushButton::clicked, this, &CExportRunDialog::reject);
}

void CExportRunDialog::SetRunning(bool running) {
    if (running)
        m_bStopRequested = false;
    m_bRunning = running;
    m_runStop->setEnabled(running);
    m_runExport->setEnabled(!running);
    m_runClose->setEnabled(!running);
}

bool CExportRunDialog::PumpMessages() {
    QCoreApplication::processEvents();
    if (m_duringRun)
        m_duringRun();
    return !m_bStopRequested;
}

void CExportRunDialog::reject() {
    if (m_bRunning) {
        QApplication::beep();
        return;
    }
    CBaseDialog::reject();
}
