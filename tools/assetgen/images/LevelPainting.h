// The two pictures of a level: "GameBk%d.png" and "Cover%d.png".
#pragma once

#include "LevelLayout.h"

namespace assetgen {

Image drawBattlefield(const Layout& L);
// The cover picture: the battlefield cut out at every window slot's cover box.
Image cutCover(const Layout& L, const Image& battlefield);

}  // namespace assetgen
