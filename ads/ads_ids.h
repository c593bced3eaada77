// The advert configuration: the configured advert identifiers and outside links, published
// through static fields, and the remote advert switch `EnableGameAds`.
#pragma once

namespace pawlour {

class AdsIds {
public:
    /// The remote advert switch: true when the program loads; the first scene's remote
    /// settings set it. Every advert operation reads it at the moment of the call.
    static inline bool EnableGameAds = true;
};

}  // namespace pawlour
