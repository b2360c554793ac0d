#pragma once
// A window's outline from its picture: every pixel whose colour differs from the top-left pixel's
// belongs to the window.
#include <QImage>
#include <QRegion>

QRegion CreateRegionFromBitmap(const QImage& image);
