// One tile of the cross-promotion strip: another app's cover picture, its name and a tap
// that opens the app's page in the store, behind the parental gate.
//
// The strip's loader clones the tile template, sets the tile's `BundleId` and starts its
// image download; the tile does the rest. Until the download has ended the tile has no tap
// of its own, so a tap while the picture loads does nothing. A picture that fails to
// download, or that the image gate refuses, leaves the template's picture in place; the
// name and the tap still work.
#pragma once

#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class GameAd : public Component {
    PAWLOUR_COMPONENT(GameAd)
public:
    GameObject* Img = nullptr;   ///< carries the UIRawImage that receives the cover picture
    GameObject* Name = nullptr;  ///< carries the UIText that receives the app's name
    bool ShowText = false;       ///< whether the name shows
    std::string BundleId;        ///< the promoted app's package id; the loader sets it

    /// Sets `BundleId`, then starts DownloadImage(mediaUrl, name).
    void SetUp(const std::string& mediaUrl, const std::string& name, const std::string& bundleId);
    /// Downloads the cover picture, then sets the name and wires the tap.
    Sequence DownloadImage(std::string MediaUrl, std::string name);
    /// Adds a click listener that calls OpenLink to the tile's UI button, when it has one.
    void RegistorButton();
    /// Opens the store's details page of `BundleId`, once a grown-up passes the gate.
    void OpenLink();

private:
    std::unique_ptr<Sprite> picture_;  ///< the downloaded picture that `Img` shows
};

}  // namespace pawlour
