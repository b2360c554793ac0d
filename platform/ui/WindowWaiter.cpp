#include "platform/ui/WindowWaiter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {

// How long a wait goes unseen; input meanwhile is held back and handled after it.
constexpr int kQuietMs = 300;

class WaitDialog : public QDialog {
public:
    WaitDialog(const WaitRequest& request, QWidget* parent) : QDialog(parent), m_request(request) {
        setObjectName("WaitDialog");
        setWindowTitle(QApplication::applicationName());
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(QString::fromStdString(request.text), this);
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        m_buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(request.cancelText));
        layout->addWidget(m_buttons);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &WaitDialog::reject);
    }
    // Cancel, Escape and the title bar's close all ask the work to end; the window closes when the
    // work has.
    void reject() override {
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_buttons->button(QDialogButtonBox::Cancel)->setEnabled(false);
        if (m_request.cancel)
            m_request.cancel();
    }
    void Finish() { QDialog::done(QDialog::Accepted); }

private:
    const WaitRequest& m_request;
    QDialogButtonBox* m_buttons = nullptr;
    bool m_cancelled = false;
};

} // namespace

void WaitInWindow(QThread& work, const WaitRequest& request) {
    {
        QEventLoop quiet;
        QObject::connect(&work, &QThread::finished, &quiet, &QEventLoop::quit);
        QTimer::singleShot(kQuietMs, &quiet, &QEventLoop::quit);
        if (!work.isFinished())
            quiet.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (work.isFinished())
        return;
    WaitDialog dialog(request, QApplication::activeWindow());
    QObject::connect(&work, &QThread::finished, &dialog, &WaitDialog::Finish);
    // The caller's wait cursor would hide that Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (!work.isFinished())
        dialog.exec();
    QApplication::restoreOverrideCursor();
}

Waiter InstallWindowWaiter() {
    return SetWaiter(&WaitInWindow);
}

} // namespace platform
