#pragma once
// How a window asks the user for a file: a file dialog, or the answer a test installs.
#include <functional>
#include <string>
#include <vector>

// What a command asks the user for a file; a test installs its own answer.
struct FileRequest {
    bool save = true;
    bool confirmOverwrite = true;          // save: ask before an existing file is chosen
    std::string suggested;                 // the path offered
    std::string folder;                    // the folder first shown, when set
    std::string defaultSuffix;             // without the dot
    std::vector<std::string> descriptions; // filter names (translated when shown)
    std::vector<std::string> patterns;     // "*.csv" ...
    int filterIndex = 0;                   // the filter first shown, from 1; 0: the first
};
using FileChooser = std::function<std::string(const FileRequest&)>;

// Installs the answer of every later request (a test's); an empty chooser brings the dialog back.
void SetFileChooser(FileChooser chooser);
// The chosen path, or "" when the user cancelled. *chosenFilter (when given) receives the filter the
// user left selected, from 1; 0 when a test's chooser answered.
std::string ChooseFile(const FileRequest& request, int* chosenFilter = nullptr);
