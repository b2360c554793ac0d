/*
 * Draws an SVG strip into one bitmap, cuts it into icons and hands such lists to a toolbar by
 * position. The three lists given to a toolbar are parallel: entry n of each belongs to its nth
 * button.
 */
#include "windowkit/ui/ImageLists.h"

#include <QAction>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>

QList<QIcon> LoadImageList(const QString& name, int width, int height, int count) {
    QSvgRenderer strip(":/icons/" + name);
    if (!strip.isValid() || count <= 0)
        return {};
    // Three 16 x 16 icons need a 48 x 16 image; the last is copied from x = 32.
    QImage whole(width * count, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through the transparent parts.
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        strip.render(&painter);
    }
    QList<QIcon> icons;
    for (int i = 0; i < count; ++i)
        icons.append(QIcon(QPixmap::fromImage(whole.copy(i * width, 0, width, height))));
    return icons;
}

void SetToolBarImageLists(QToolBar* toolbar, const QList<QIcon>& normal, const QList<QIcon>& disabled,
                          const QList<QIcon>& hot) {
    if (!toolbar)
        return;
    // Counts buttons only, so a separator uses up no image.
    int index = 0;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        QIcon icon = index < normal.size() ? normal[index] : QIcon();
        if (index < disabled.size())
            icon.addPixmap(disabled[index].pixmap(toolbar->iconSize()), QIcon::Disabled);
        if (index < hot.size())
            icon.addPixmap(hot[index].pixmap(toolbar->iconSize()), QIcon::Active);
        action->setIcon(icon);
        ++index;
    }
}
