#pragma once
// The 24 sounds, synthesized to the exact lengths and formats the game loads.

#include <QByteArray>
#include <QString>
#include <vector>

namespace assetgen {

struct Sound {
  QString path;  // relative, e.g. "sounds/RESOURCE_ID_101.wav"
  QByteArray wav;
};

std::vector<Sound> makeSounds();

}  // namespace assetgen
