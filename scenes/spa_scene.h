// The spa: the controller of the scene "2spa".
//
// The child paints a face mask with a first brush, washes it off with a hand shower, pops
// five pimples, paints an eye mask with a second brush, washes it off, plucks ten eyebrow
// hairs, lays two cucumber slices on the eyes, paints a second face mask with a third brush,
// waits while the clock runs, washes the second mask off, and the slices fly away as the
// next button slides in.
//
// The controller arms one tool at a time (the draggable tool and its rocking hint; the
// cucumber slices bob instead of rocking) and prepares each tool's targets on the pet's
// face. The contact handlers decide when a step is done and call in through `instance`:
// the tool tips count strokes, pimples and hairs (their rows are in spa_rows.cpp), and the
// face zone washes masks off and receives the slices. Progress is counted in GameManager.
#pragma once

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class SpaScene : public Component {
    PAWLOUR_COMPONENT(SpaScene)
public:
    /// The running spa controller, set when it starts; never cleared while its scene runs.
    static SpaScene* instance;

    // Props of the spa, filled by the scene data.
    GameObject* Brush1 = nullptr;           ///< first brush (first face mask); armed at start
    GameObject* Shawer = nullptr;           ///< hand shower; its tag says which wash it is
    GameObject* FaceMaskColl = nullptr;     ///< face zone that the shower and the slices touch
    GameObject* Facemask1 = nullptr;        ///< first face mask, washed off by the first wash
    GameObject* PimpleTool = nullptr;       ///< pimple remover; child 0 is its tip
    GameObject* PimpleParent = nullptr;     ///< parent of the pimples
    GameObject* Brush2 = nullptr;           ///< second brush (eye mask); child 0 is its tip
    GameObject* LeftEyeShade = nullptr;     ///< left eye mask, washed off by the second wash
    GameObject* RightEyeShade = nullptr;    ///< right eye mask, the same
    GameObject* EyeMask = nullptr;          ///< parent of the eye-mask pieces (sprite masks)
    GameObject* FaceMaskParent = nullptr;   ///< parent of the first face-mask pieces
    GameObject* FaceMask2Parent = nullptr;  ///< parent of the second face-mask pieces
    GameObject* Facemask2 = nullptr;        ///< second face mask, washed off by the third wash
    GameObject* EyeBrowTool = nullptr;      ///< eyebrow remover; child 0 is its tip; plucks by animator
    GameObject* EyeBrowParent = nullptr;    ///< parent of the eyebrow hairs
    GameObject* Brush3 = nullptr;           ///< third brush (second face mask); child 0 is its tip
    GameObject* Cocumber1 = nullptr;        ///< first cucumber slice
    GameObject* Cocumber2 = nullptr;        ///< second cucumber slice
    GameObject* LipsOpen = nullptr;         ///< open, laughing mouth
    GameObject* LipsClose = nullptr;        ///< closed mouth
    GameObject* Clock = nullptr;            ///< timer clock that slides in before the third wash
    GameObject* TymNiddle = nullptr;        ///< the clock's needle

    void Start() override;
    void OnDestroy() override;

    // Tools, in the order of the spa.
    void AddDgBrush1();
    void AddDgShawer();
    void PimpleRemover();
    void AddDgBrush2();
    void EyeBrowRemover();
    Sequence EyeBrowHandling();
    void AddDgCocumber1();
    void AddDgCocumber2();
    void AddDgBrush3();
    Sequence ClockIn();
    void CocumberOut();
    Sequence SmileImpression();

    // Completion and navigation.
    void endscene();
    void NextEffect();
    void OnClickNext();
    void OnClickHome();

private:
    void Arm(GameObject& tool);
    static void EnableCollider(GameObject& o);
    static void EnableEveryChildsCollider(GameObject& parent);
    static void SwitchEveryChildsMask(GameObject& parent, bool on);
};

}  // namespace pawlour
