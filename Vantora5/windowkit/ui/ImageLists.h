#pragma once
// Toolbar images: a strip of equal-width images in one SVG resource, cut into icons of the size a
// toolbar shows, with a greyed form for disabled buttons.
#include <QIcon>
#include <QList>
#include <QString>

class QToolBar;

// `count` icons of width x height from the strip ":/icons/<name>"; an empty list when the resource
// is missing.
QList<QIcon> LoadImageList(const QString& name, int width, int height, int count);
// Gives the toolbar's buttons (its actions that are not separators, in order) the icons of the
// normal list, with the disabled and hot lists as those states where given (empty lists are left
// out).
void SetToolBarImageLists(QToolBar* toolbar, const QList<QIcon>& normal, const QList<QIcon>& disabled = {},
                          const QList<QIcon>& hot = {});
