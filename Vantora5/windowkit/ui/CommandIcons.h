#pragma once
// The pictures of the program's commands, one per command id, shared by the main toolbar, the menus
// and the toolbars of every other window, so a command looks the same wherever it is offered.
//
// Commands with a standard desktop meaning (open, new, delete, find, print, help) take the desktop
// icon theme's picture when the theme has one; every command also has our own drawing, used when no
// theme is installed or the theme lacks the name. Our drawings are SVG sources under
// resources/icons/commands/: their outline colour (#2e3436) and paper colour (#fcfcfc) are replaced
// by the palette's text and base colours when drawn, so they read on light and dark palettes alike;
// the disabled form is drawn grey and faded towards the window colour.
#include <QIcon>
#include <QString>

class QAction;

// The picture of a command: the theme's when it has the command's standard name, else our own; a
// null icon for a command without a picture.
QIcon CommandIcon(int commandId);
// Our own drawing of a command whatever the theme holds; null when there is none.
QIcon OwnCommandIcon(int commandId);
// The freedesktop icon name of a command ("document-open"), or empty when it has none.
QString CommandIconThemeName(int commandId);
// Gives the action (whose data is its command id) the command's picture when there is one.
void SetCommandIcon(QAction* action);
