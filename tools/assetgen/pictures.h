#pragma once
// Every picture the game embeds, by its path under the asset folder.

#include <QImage>
#include <QString>
#include <vector>

namespace assetgen {

struct Picture {
  QString path;  // relative, e.g. "pictures/reel1.png"
  QImage image;
};

std::vector<Picture> makePictures();

// All pictures on one page, each with its name, for looking them over.
QImage contactSheet(const std::vector<Picture>& pictures);

}  // namespace assetgen
