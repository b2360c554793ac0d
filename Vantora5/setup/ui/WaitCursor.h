#pragma once
// The busy cursor for as long as the object lives.
#include <QApplication>

struct CSetupWaitCursor {
    CSetupWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CSetupWaitCursor() { QApplication::restoreOverrideCursor(); }
    CSetupWaitCursor(const CSetupWaitCursor&) = delete;
    CSetupWaitCursor& operator=(const CSetupWaitCursor&) = delete;
};
