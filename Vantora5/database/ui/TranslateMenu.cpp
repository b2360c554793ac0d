#include "database/ui/TranslateMenu.h"

#include "database/Messages.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// A menu text is a format without arguments: "%%" stands for "%". A translation that would ask
// for arguments is not used.
QString MenuText(const QString& text) {
    const std::string key = text.toStdString();
    std::string translated = Translate(key);
    if (!SameConversions(translated, key))
        translated = key;
    QString out = QString::fromStdString(translated);
    out.replace("%%", "%");
    return out;
}

void TranslateActions(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        action->setText(MenuText(action->text()));
        if (QMenu* sub = action->menu())
            TranslateActions(sub->actions());
    }
}

} // namespace

void TranslateMenu(QMenu* menu) {
    if (!menu)
        return;
    TranslateActions(menu->actions());
}

void TranslateMenu(QMenuBar* menuBar) {
    if (!menuBar)
        return;
    TranslateActions(menuBar->actions());
}
