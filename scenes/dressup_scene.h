// The dress-up: the controller of the scene "4dressup".
//
// The pet wears one item in each of four slots: hair, necklace, dress and bag. Every item
// waits on the dressing room's shelf and rail as a draggable button; when the child drops one
// on the pet, the pet's contact zone (`AllTrigger`, its rows in scenes/dressup_rows.cpp) puts
// the item's picture on the pet and calls the slot's operation here, which takes the chosen
// button off the shelf and puts the slot's other buttons back. Choosing a hair style
// completes the scene; every further hair choice slides the next button in again.
//
// A slot's lists are parallel: button i (named "i") wears sprite i. Index 0 is what the pet
// wears before any choice; the slot operations never touch button 0, so the scene keeps it
// off the shelf.
#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/object.h"

namespace pawlour {

class DressupScene : public Component {
    PAWLOUR_COMPONENT(DressupScene)
public:
    /// The running dress-up controller, set when it starts; cleared when it goes.
    static DressupScene* instance;

    // What the pet wears, filled by the scene data.
    GameObject* HairRef = nullptr;    ///< the hair worn by the pet
    GameObject* NaclesRef = nullptr;  ///< the necklace worn
    GameObject* DressRef = nullptr;   ///< the dress worn
    GameObject* BagRef = nullptr;     ///< the bag carried

    // The item buttons of each slot, in index order.
    std::vector<GameObject*> HairBtn;
    std::vector<GameObject*> NaclesBtn;
    std::vector<GameObject*> DressBtn;
    std::vector<GameObject*> BagBtn;

    // The sprites worn, parallel to the buttons.
    std::vector<const Sprite*> HairSprt;
    std::vector<const Sprite*> NaclesSprt;
    std::vector<const Sprite*> DressSprt;
    std::vector<const Sprite*> BagSprt;

    void Start() override;
    void OnDestroy() override;

    // The slots: the button just dropped on the pet leaves the shelf, the others return.
    /// Hair: also completes the scene.
    void HairWorking();
    void NaclseWorking();
    /// Dress: the rail's swaying dresses sway on.
    void DressWorking();
    /// Bag: the swaying bags sway on.
    void BagWorking();

    // Completion and navigation.
    void endscene();
    void NextEffect();
    void OnClickNext();
    void OnClickHome();

private:
    void ChooseFrom(const std::vector<GameObject*>& buttons, bool resumeTweens);
};

}  // namespace pawlour
