// The coin wallet: one per scene that shows coins, on the object that carries the coin
// counter's text.
//
// It keeps the coin total in memory, shows it on the counter and adds every change to the
// stored "TotalScore" at once (in the store itself, so that two games on one file add up),
// so the next scene's wallet starts from it. Coins earned through AddScore fly from
// `Generate_Pos` to the counter: three coins, whatever the amount, with one "coins" sound.
// The total is changed and saved before the effect starts, so nothing that happens to the
// flying coins can lose coins.
//
//     ScoreHandling::instance->AddScore(1);          // a popped balloon
//     if (wallet.MainScore >= price) wallet.DeductScore(price);
//
// The wallet also carries the generic completion operations (`endscene`, `NextEffect`,
// `OnClickNext`); no code of the wallet starts them.
#pragma once

#include <cstdint>

#include "platform/object.h"
#include "platform/sequence.h"
#include "common/scene_completion.h"

namespace pawlour {

class SpriteTextMesh;

class ScoreHandling : public Component, public GenericCompletionCarrier<ScoreHandling> {
    PAWLOUR_COMPONENT(ScoreHandling)
public:
    /// The wallet of the loaded scene, set when it starts. Its scene's end clears it (the
    /// wallet is freed with its scene), so nullptr means the loaded scene has no wallet.
    static ScoreHandling* instance;

    /// The coin total in memory; the locks compare it with their price.
    int MainScore = 0;

    // Scene references.
    GameObject* _refPrefab = nullptr;    ///< template of one flying coin
    GameObject* _ScoreBar = nullptr;     ///< flying coins land where it stands
    GameObject* _ParentObj = nullptr;    ///< flying coins are cloned under it
    GameObject* Generate_Pos = nullptr;  ///< AddScore's coins start where it stands

    /// Publishes the wallet, reads "TotalScore" (0 when missing), shows it and logs
    /// "MainScore::" with the total.
    void Start() override;
    void OnDestroy() override;

    /// Adds `amount`, shows and saves the total, then flies three coins with one "coins" sound.
    void AddScore(int amount);
    /// Adds `amount`, shows and saves the total; no coins fly and no sound plays (the reward
    /// of a watched video).
    void AddScoreForWatchVedio(int amount);
    /// Takes `price` when the total covers it; otherwise says "not enough coin" and changes
    /// nothing.
    void DeductScore(int price);
    /// Writes the total under "TotalScore".
    void SaveScore();
    /// Reads the stored total (which another game on the same file may have changed) and
    /// shows it.
    void ReadScore();

    /// The coin effect: one "coins" sound, then `NoOfCoin` flying coins from `Pos`, started
    /// 0.1 s of game time apart.
    Sequence CoinEffect(int NoOfCoin, GameObject* Pos);
    /// One flying coin: after 0.1 s a clone of `_refPrefab` under `_ParentObj` at `pos`
    /// jumps to `_ScoreBar` (height 1, one jump, 1 s) and is removed 1 s after it appeared.
    Sequence GenerateCoin(GameObject* pos);

private:
    void ShowScore();
    /// Adds `amount` to the stored total and shows what is stored afterwards.
    void AddToTotal(std::int64_t amount);

    SpriteTextMesh* _refText = nullptr;  ///< the counter, on the wallet's own object
};

}  // namespace pawlour
