#pragma once
// The program's herd folder: where its Open, New Herd, backup and export dialogs start, and where the
// sample herd is made.
#include <string>

// The interface language of the system's locale: Spanish, Portuguese or Turkish, else English.
int LanguageOfSystem();
// "Herds" in the documents folder, named in the interface language ("Hatos", "Rebanhos", "Sürüler").
std::string DefaultHerdFolder(int language, const std::string& documentsFolder);
// The user's "Default Herd Folder" setting, else the default folder in the user's documents folder
// (the home folder when there is none).
std::string ProgramHerdFolder(int language);
// The language the program starts in when nothing on its command line chooses one: the stored
// setting, else the system's.
int StartLanguage();
