/*
 * Turns clicks on two stacked buttons, and the Up and Down keys, into one signal, stepped,
 * carrying 1 or -1. No value or range is kept here, so limits are up to the receiver.
 */
#include "VTQuery/VTSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QToolButton>

CVTSpinButtonCtrl::CVTSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    // Keeps focus on the parent widget after a click, so its keyPressEvent still gets the arrow
    // keys.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setObjectName("spinUp");
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_down->setObjectName("spinDown");
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void CVTSpinButtonCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        emit stepped(1);
    else if (event->key() == Qt::Key_Down)
        emit stepped(-1);
    else
        QWidget::keyPressEvent(event);
}

void CVTSpinButtonCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // Takes the odd pixel: height 21 splits into 10 and 11, leaving no gap.
    m_down->setGeometry(0, half, width(), height() - half);
}
