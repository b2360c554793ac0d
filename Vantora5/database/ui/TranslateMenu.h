#pragma once
// Translates every item of a menu and of its submenus at any depth; separators, commands and
// submenus stay as they are.
class QMenu;
class QMenuBar;

void TranslateMenu(QMenu* menu);
void TranslateMenu(QMenuBar* menuBar);
