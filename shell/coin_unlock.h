// The coin popup's buy button in the activity choice: the popup was opened for one locked
// item (SelectionScene::_refAdsPopObj); the button has the price checked and, only when the
// wallet could pay it, opens that item's lock. With too few coins the price check says so
// and the lock stays shut.
#pragma once

#include "platform/object.h"

namespace pawlour {

class CoinUnlockButton : public Component {
    PAWLOUR_COMPONENT(CoinUnlockButton)
public:
    /// `CheckScore` on the scene's price check; when the total covered the price, the lock
    /// the coin popup was opened for runs `ScoreCheckingComplete` (which hides the popup).
    void OnClickBuy();

private:
    void AnswerTooFewCoins();
};

}  // namespace pawlour
