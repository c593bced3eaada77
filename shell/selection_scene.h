// The activity choice ("Selection"): the child picks the bath, the spa, make-up or
// dress-up, goes on to the balloons with a number, or goes home. A voice line greets the
// child when the scene starts. The scene also hosts the coin and watch-a-video popups of its
// locked items.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "common/selected_flaver.h"

namespace pawlour {

class SelectionScene : public Component {
    PAWLOUR_COMPONENT(SelectionScene)
public:
    /// The controller of the loaded "Selection" scene, set when it starts; never cleared.
    static SelectionScene* instance;
    /// The number passed to the last OnClickNext; 1 until then. Kept for the life of the
    /// process, never stored. It is the shared value of common/selected_flaver.h, which the
    /// scene it opens reads.
    static inline int& SelectedFlaver = selection::SelectedFlaver;
    /// The locked item whose coin popup was opened last.
    static GameObject* _refAdsPopObj;

    GameObject* ScorePopUp = nullptr;   ///< the coin-unlock popup
    GameObject* WatchAdsPop = nullptr;  ///< the watch-a-video popup
    std::vector<GameObject*> AdsObj;    ///< the scene's locked items, by the number their button passes

    /// Publishes `instance` and plays one of the greetings "random1" … "random14".
    void Start() override;

    /// Loads the activity `no`: 1 "1bathing", 2 "2spa", 3 "3makeup", 4 "4dressup"; any
    /// other number does nothing.
    void selection(int no);
    /// Stores `no` in SelectedFlaver, then loads "Shapes".
    void OnClickNext(int no);
    /// Loads "MainMenu", then asks for a rewarded video in the same frame.
    void home();
    /// Opens `url` with the system's handler, once a grown-up has passed the gate.
    void OpenURL(std::string url);

    // The unlock popups.
    /// Records AdsObj[ObjNo] in _refAdsPopObj and shows the coin popup.
    void ScorePopOpen(int ObjNo);
    void ScorePopClose();
    void WatchAdsPopOpenForCoin();
    void WatchAdsPopClose();

    // The completion sequence's generic copy (no operation of the game starts it).
    void endscene();
    void NextEffect();
};

}  // namespace pawlour
