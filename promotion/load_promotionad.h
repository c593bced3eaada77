// The cross-promotion strip's loader: other apps of this house as tiles.
//
// The list of apps is a published sheet: its text, cut at at signs, gives one package id a
// part. For each id the loader downloads the store's details page, picks out the cover
// picture's address and the app's name, and clones one tile (GameAd) under `Parent`; the
// tile then downloads its picture by itself. One store page is in flight at a time; the
// tiles' pictures overlap with later pages. In test mode only `BundleId` is loaded and the
// sheet is not read. Nothing is cached: every start reads everything again.
//
// The sheet's address, the store's origin and the test id are settings of the services
// file, never built into the code.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class LoadPromotionad : public Component {
    PAWLOUR_COMPONENT(LoadPromotionad)
public:
    std::string BundleId;          ///< the id of test mode; empty: the services file's test id
    GameObject* Prefeb = nullptr;  ///< the tile template: carries a GameAd
    GameObject* Parent = nullptr;  ///< where tiles are cloned, each as the last child
    bool EnableTestCase = false;   ///< test mode: load only `BundleId`
    int AdCount = 0;               ///< bound on the ids taken from the sheet; 0 loads none

    void Awake() override;
    void Start() override;

    /// Reads the sheet and loads its ids one after another.
    Sequence ExtractDataFromWeb();
    /// Loads one store page and makes one tile.
    Sequence LoadGameAsset(std::string bundleId);

private:
    std::string errorCode;  ///< the whole text of the store's page for an unknown id
    std::string SheetLink;  ///< the published sheet's address
    bool loading_ = false;  ///< a LoadGameAsset runs
};

/// Lays its children out in a row, left to right from its own place, `spacing` apart:
/// the strip's tiles, which are cloned at the template's place.
class TileRow : public Component {
    PAWLOUR_COMPONENT(TileRow)
public:
    float spacing = 2.f;  ///< world units between two tiles' centres

    void Update() override;
};

}  // namespace pawlour
