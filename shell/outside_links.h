// The three outside addresses that the menus open: more games, the game's own store page
// (rating) and the privacy policy. They are settings of the game, never written into the
// code: the advert configuration fills them when it starts, and until it has, they are
// empty and every link is refused (with a warning) instead of opened.
#pragma once

#include <string>

#include "ads/ads_ids.h"

namespace pawlour {

// The advert configuration publishes them when its object is first loaded.
using OutsideLinks = AdsIds;

}  // namespace pawlour
