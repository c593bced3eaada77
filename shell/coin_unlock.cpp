#include "shell/coin_unlock.h"

#include "economy/item_locks.h"
#include "economy/score_handling.h"
#include "economy/unlock_answers.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "shell/selection_scene.h"

namespace pawlour {

PAWLOUR_REGISTER(CoinUnlockButton, c) { c.Op("OnClickBuy", &CoinUnlockButton::OnClickBuy); }

namespace {

// A lock opened for coins hides the coin popup of the activity choice that is running.
// The controller is asked for only when it is the running scene's own: the one of an
// activity choice that has been left is gone with its scene.
void CloseCoinPopup() {
    if (CurrentSceneName() != "Selection") return;
    SelectionScene* running = Runtime::Current().FindComponent<SelectionScene>();
    if (running && running == SelectionScene::instance) running->ScorePopClose();
}

const bool kCoinPopupCloser = WatchAdsPopHandle::SetCoinPopupCloser(&CloseCoinPopup);

}  // namespace

// The price check opens nothing itself, so the button asks first whether the total covers
// the price: a lock must never open for coins that were not taken. The coins taken and the
// unlock stored are one change: a crash between them must not leave the coins gone and the
// item still locked.
void CoinUnlockButton::OnClickBuy() {
    ScoreLocking* check = ScoreLocking::instance;
    if (!check) return;
    SettingsStore::Change purchase(Settings());
    ScoreHandling* wallet = ScoreHandling::instance;
    if (wallet) wallet->ReadScore();  // another game on the same file may have spent coins
    const bool covered = wallet && wallet->MainScore >= check->ScoreForLock;
    check->CheckScore();
    if (!covered) {
        AnswerTooFewCoins();
        return;
    }
    GameObject* lock = SelectionScene::_refAdsPopObj;
    if (!IsLiveObject(lock)) return;
    if (auto* handle = lock->Get<WatchAdsPopHandle>()) {
        ShowLockOpening(*lock);
        handle->ScoreCheckingComplete();
    }
}

// The price check's refusal is a log line and, on Android only, a toast: the button itself
// shows a child that the coins are too few.
void CoinUnlockButton::AnswerTooFewCoins() {
    if (auto* shake = Object().Get<PriceShake>()) shake->Shake();
}

}  // namespace pawlour
