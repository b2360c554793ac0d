#pragma once
// The herd's windows and menus: the window kinds of an open herd (explorer, message log) and the
// menus whose commands act on a herd, its explorer or its selected objects.
class CVantoraApp;
class CMainFrame;

// Registers the herd's window kinds with the application.
void RegisterHerdTemplates(CVantoraApp& app);
// Adds the Edit and Object menus and the herd's entries of the View and Tools menus. Commands
// without a handler in this version stay disabled.
void AddHerdMenus(CMainFrame& frame);
