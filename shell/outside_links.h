// The three outside addresses that the menus open: more games, the game's own store page
// (rating) and the privacy policy. They are settings of the game, never written into the
// code: the advert configuration fills them when it starts, and until it has, they are
// empty and every link is refused (with a warning) instead of opened.
#pragma once

#include <string>

namespace pawlour {

struct OutsideLinks {
    static inline std::string more_games;      ///< other games of the maker
    static inline std::string rates_us;        ///< this game's store details page
    static inline std::string privacy_policy;  ///< the privacy policy page
};

}  // namespace pawlour
