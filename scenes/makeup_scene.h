// Make-up: the controller of the scene "3makeup".
//
// There is no fixed order here. The circle buttons open one of the option panels, and the
// child picks an option in it. Eye colour, eyelashes and eyebrows change at once: a sprite
// on the pet is swapped. Blush and lipstick are put on by hand: picking a shade brings the
// blush brush or the lipstick in, and the child rubs it on the cheeks or the lips until the
// colour is full (the zones' contact handler counts the rubbing and reaches the colour
// layers through `instance`). The first eye colour completes the scene; every further one
// plays the completion again.
//
// Every option button passes its place in its list as its ButtonNumber. A button with
// number 0 passes nothing, so the lists and the panels are reached from index 1 up: element
// 0 of each list is the pet's own look, which no button picks, and panel 0 is the bar of
// circle buttons, which OnClickCircleButton never hides.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

struct Sprite;

class MakupScene : public Component {
    PAWLOUR_COMPONENT(MakupScene)
public:
    /// The running make-up controller, set when it starts.
    static MakupScene* instance;

    // Filled by the scene data.
    std::vector<GameObject*> AllScroll;           ///< the option panels; 0 stays as it is
    std::vector<const Sprite*> EyeBall;           ///< eye colours
    GameObject* RefEyeBall = nullptr;             ///< the pet's eyes
    std::vector<const Sprite*> EyeLashes;         ///< eyelash styles
    GameObject* RefEyeLashes = nullptr;           ///< the pet's eyelashes
    std::vector<const Sprite*> EyeBrow;           ///< eyebrow styles
    GameObject* RefEyeBrow = nullptr;             ///< the pet's eyebrows
    std::vector<const Sprite*> Blush;             ///< blush shades
    GameObject* RefBlush = nullptr;               ///< blush on the cheeks; rubbing raises its alpha
    GameObject* BlushBrush = nullptr;             ///< the brush; child 0 is its contact tip
    std::vector<const Sprite*> LipStick;          ///< lipstick shades as painted on the lips
    GameObject* RefLipStick = nullptr;            ///< lipstick on the lips; rubbing raises its alpha
    std::vector<const Sprite*> LipStickIconSprt;  ///< the lipstick tool's look, by shade
    GameObject* LipStickIcon = nullptr;           ///< the lipstick; child 0 is its contact tip

    void Start() override;
    void OnDestroy() override;

    /// Parks both tools and shows panel `no` alone (panel 0 keeps its state).
    void OnClickCircleButton(int no);

    // The options that change the pet at once.
    void OnClickEyeBallBtn(int no);
    void OnClickEyeLashesBtn(int no);
    void OnClickEyeBrowBtn(int no);

    // The options that are rubbed on.
    void OnClickBlushBtn(int no);
    Sequence BlushWorking();
    void AddDgBlushBrush();
    void OnClickLipstickBtn(int no);
    Sequence LipStickWorking();
    void AddDgLipStick();

    // Completion and navigation.
    void endscene();
    void NextEffect();
    void OnClickNext();
    void OnClickHome();

private:
    void ParkBlushBrush();
    void ParkLipStick();
    void SwapAtOnce(GameObject& ref, const std::vector<const Sprite*>& list, int no);
};

}  // namespace pawlour
