#pragma once
// The small page in which the Description page shows an animal's picture: the picture in one of
// four sizes, or a line saying that there is none or that its file is missing.
#include <string>
#include <string_view>
#include <vector>

// How the picture fills the page; the index is what the user's settings keep.
enum PictureScaling { kPictureFullSize = 0, kPictureFitWidth = 1, kPictureFitHeight = 2, kPictureFitBoth = 3 };

// The names of the scalings in list order, untranslated.
const std::vector<const char*>& PictureScalingNames();

// The whole page. pictureFile empty: "No picture found."; a file that does not exist: the
// "not found" line with its path. A scaling outside the list fits both ways.
std::string PicturePageHtml(std::string_view pictureFile, int scaling, bool fileExists);
