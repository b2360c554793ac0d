#pragma once
// A window's outline from its picture: every pixel whose colour differs from the top-left pixel's
// belongs to the window.
#include <QImage>
#include <QRegion>

QRegion CreateRegionFromBitmap(const QImage& image);

#include <string>

// Asks the user for a folder, starting in `folder`; on OK `folder` receives the chosen folder and
// the result is true, on Cancel it is left as it was.
bool BrowseForFolder(std::string& folder, const std::string& title);
