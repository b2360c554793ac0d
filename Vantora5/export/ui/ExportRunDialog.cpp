/*
 * Keeps an export that runs on the window's thread stoppable. SetRunning brackets the run, and the
 * run calls PumpMessages regularly, which lets a click on Stop set m_bStopRequested and reports it
 * as false. Meanwhile reject refuses to close the dialog, because the run is still using it
 * further down the call stack.
 */
#include "export/ui/ExportRunDialog.h"

#include "windowkit/ui/HelpButton.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void CExportRunDialog::MakeRunControls(const char* statusText) {
    m_status = new QLabel(statusText, this);
    m_status->setObjectName("1564");
    m_messagesLabel = new QLabel("Messages:", this);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName("1585");
    m_log->setReadOnly(true);
    m_export = new QPushButton("Export", this);
    m_export->setObjectName("1592");
    m_export->setDefault(true);
    m_stop = new QPushButton("Stop", this);
    m_stop->setObjectName("1279");
    m_close = new QPushButton("Close", this);
    m_close->setObjectName("2");
    m_help = new CHelpButton(this);
    connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_bStopRequested = true; });
    connect(m_close, &QPushButton::clicked, this, &CExportRunDialog::reject);
}

void CExportRunDialog::SetRunning(bool running) {
    // Cleared at the start, or a Stop from the previous run would end this one at its first
    // PumpMessages.
    if (running)
        m_bStopRequested = false;
    m_bRunning = running;
    m_stop->setEnabled(running);
    m_export->setEnabled(!running);
    m_close->setEnabled(!running);
}

bool CExportRunDialog::PumpMessages() {
    QCoreApplication::processEvents();
    // Called before the flag is read, so a stop requested in here counts at once.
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
