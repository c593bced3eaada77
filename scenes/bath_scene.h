// The bath: the controller of the scene "1bathing".
//
// The child turns the shower on and off to fill the tub, gives the pet a first toy, pours
// shampoo, scrubs the foam away with a sponge, rinses, gives a second toy, soaps the face,
// rinses again, drains the tub and dries the pet with a towel; then the next button slides
// in. The controller arms one tool at a time (adding the draggable tool and its rocking
// hint), runs the timed sequences that play when a tool has done its work, and drives the
// shower and drain valves. The contact handlers on the pet and the sponge reach it through
// `instance`, in the bath's rows of those handlers (scenes/bath_rows.cpp).
#pragma once

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class BathScene : public Component {
    PAWLOUR_COMPONENT(BathScene)
public:
    /// The running bath controller: set when it starts, cleared when that controller is
    /// removed (with its scene), so a handler never reaches a bath that is gone.
    static BathScene* instance;

    // Props of the bath, filled by the scene data.
    GameObject* ShawerValve = nullptr;         ///< shower valve, with a SpriteButton
    GameObject* DrainValve = nullptr;          ///< drain valve, with a SpriteButton
    GameObject* ShawrPar = nullptr;            ///< particle system of the shower spray
    GameObject* TubWater = nullptr;            ///< tub water, scaled in y; carries an animator
    GameObject* WetHair = nullptr;             ///< wet-fur overlay
    GameObject* Toy1 = nullptr;                ///< first toy
    GameObject* Toy2 = nullptr;                ///< second toy; the drain moves it too
    GameObject* RefToy1 = nullptr;             ///< shown when the first toy reaches the pet
    GameObject* RefHand = nullptr;             ///< hidden when the first toy reaches the pet
    GameObject* Ind1 = nullptr;                ///< hint of the shower valve
    GameObject* Ind2 = nullptr;                ///< hint of the drain valve
    GameObject* RefFaceColl = nullptr;         ///< contact zone on the pet
    GameObject* ShampooBtl = nullptr;          ///< shampoo bottle; child 0 pours
    GameObject* ShampoSplash = nullptr;        ///< shampoo lather on the pet
    GameObject* SponchTool = nullptr;          ///< sponge
    GameObject* ShampoBubbleParent = nullptr;  ///< parent of the eleven foam bubbles
    GameObject* LipsSmile = nullptr;           ///< smiling mouth
    GameObject* LipsNormal = nullptr;          ///< normal mouth
    GameObject* SoapTool = nullptr;            ///< soap
    GameObject* SoapMask = nullptr;            ///< soap lather on the face
    GameObject* DropFace = nullptr;            ///< water drops on the face
    GameObject* DropHair = nullptr;            ///< water drops on the fur
    GameObject* TowlTool = nullptr;            ///< towel

    void Start() override;
    void OnDestroy() override;

    // Tools and sequences.
    void AddDgToy1();
    void AddDgShampoo();
    Sequence ShampoWorking();
    void AddDgSponch();
    Sequence SponchWorking();
    void AddDgToy2();
    void AddDgSoap();
    Sequence SoapWorking();
    void AddDgTowl();
    Sequence SmileController();

    // Completion and navigation.
    void endscene();
    void NextEffect();
    void OnClickNext();
    void OnClickHome();

    // The valves.
    Sequence OnClickShawrValve(int no);
    Sequence ShawrWorkingComplete();
    void DrainActive();
    Sequence DrainValveActive(int no);
    Sequence DrainWorkingComplete();

    /// The bath stage: 1 first shower, 2 rinse of the foam, 3 rinse of the soap.
    [[nodiscard]] int Stage() const { return ShawerCount; }

private:
    void Arm(GameObject& tool);
    void EnableShowerValve();
    void RearmShowerValve();

    int ShawerCount = 1;  ///< the bath stage; SponchWorking sets 2, SoapWorking 3
};

}  // namespace pawlour
