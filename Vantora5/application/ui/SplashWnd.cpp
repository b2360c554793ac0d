/*
 * Renders the start-up picture from an SVG into m_picture once, then takes the window's size, its
 * mask and its painting from that image. Create has to succeed before there is anything to paint;
 * the constructor only sets the window up.
 */
#include "application/ui/SplashWnd.h"

#include "platform/core/Profile.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

CSplashWnd::CSplashWnd() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("Splash");
    setAttribute(Qt::WA_TranslucentBackground);
}

bool CSplashWnd::Create(QWidget* parent) {
    const bool goats = platform::Profile::GetInt("Startup", "LastSpeciesID", 1) == 2;
    QSvgRenderer svg(QString(":/icons/") + (goats ? "splash-goats.svg" : "splash-cows.svg"));
    if (!svg.isValid())
        return false;
    m_picture = QImage(svg.defaultSize(), QImage::Format_ARGB32);
    m_picture.fill(Qt::transparent);
    {
        QPainter painter(&m_picture);
        svg.render(&painter);
    }
    if (parent)
        setParent(parent, windowFlags());
    resize(m_picture.size());
    // The picture is centred on the parent if there is one, else on the main screen, and on an
    // assumed 1024 by 768 area when Qt reports no screen.
    const QRect screen = parent ? parent->geometry()
                                : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                    : QRect(0, 0, 1024, 768));
    move(screen.center() - rect().center());
    setMask(CreateRegionFromBitmap(m_picture));
    show();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
