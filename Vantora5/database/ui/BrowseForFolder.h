#pragma once
// The folder picker: starts at `folder`, shows `title` above the folders, and on a choice puts the
// chosen folder into `folder`. False when the user cancelled. A test installs its own picker.
#include <functional>
#include <string>

class QWidget;

bool BrowseForFolder(std::string& folder, const std::string& title, QWidget* parent = nullptr);

using FolderBrowser = std::function<bool(std::string& folder, const std::string& title)>;
void SetFolderBrowser(FolderBrowser browser);
