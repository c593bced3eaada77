#include "economy/score_handling.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "common/music_and_toasts.h"

namespace pawlour {

ScoreHandling* ScoreHandling::instance = nullptr;

PAWLOUR_REGISTER(ScoreHandling, c) {
    c.Field("MainScore", &ScoreHandling::MainScore);
    c.Field("_refPrefab", &ScoreHandling::_refPrefab);
    c.Field("_ScoreBar", &ScoreHandling::_ScoreBar);
    c.Field("_ParentObj", &ScoreHandling::_ParentObj);
    c.Field("Generate_Pos", &ScoreHandling::Generate_Pos);
    c.Op("AddScore", &ScoreHandling::AddScore);
    c.Op("AddScoreForWatchVedio", &ScoreHandling::AddScoreForWatchVedio);
    c.Op("DeductScore", &ScoreHandling::DeductScore);
    c.Op("SaveScore", &ScoreHandling::SaveScore);
    c.Op("GenerateCoin", &ScoreHandling::GenerateCoin);
    RegisterCompletionOps(c);
}

namespace {

constexpr std::string_view kKey = "TotalScore";

}  // namespace

void ScoreHandling::Start() {
    instance = this;
    _refText = &Object().Need<SpriteTextMesh>();
    ReadScore();
    Log::Info("MainScore::" + std::to_string(MainScore));
}

// A wallet is freed with its scene: the next scene must not reach it.
void ScoreHandling::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreHandling::ShowScore() { _refText->text = std::to_string(MainScore); }

void ScoreHandling::ReadScore() {
    MainScore = Settings().GetInt(kKey);
    ShowScore();
}

// The amount is added to the stored total itself, and the counter shows the total read back:
// a second game on the same file adds its coins too, and the child sees them all.
void ScoreHandling::AddToTotal(std::int64_t amount) {
    MainScore = Settings().AddInt(kKey, amount);
    ShowScore();
}

void ScoreHandling::AddScore(int amount) {
    // Saved before the effect starts: a coin effect that fails half-way loses nothing.
    AddToTotal(amount);
    StartSequence(CoinEffect(3, Generate_Pos), "CoinEffect");
}

void ScoreHandling::AddScoreForWatchVedio(int amount) { AddToTotal(amount); }

void ScoreHandling::DeductScore(int price) {
    // The price is compared with the stored total and taken from it in one change, so that
    // two games cannot spend the same coins.
    SettingsStore::Change deduction(Settings());
    ReadScore();
    if (MainScore < price) {
        // A toast on Android only; the toast service does nothing elsewhere.
        ShowToast("Not Enough Coin Please Earn More");
        Log::Info("not enough coin");
        return;
    }
    AddToTotal(-static_cast<std::int64_t>(price));
}

void ScoreHandling::SaveScore() { Settings().SetInt(kKey, MainScore); }

Sequence ScoreHandling::CoinEffect(int NoOfCoin, GameObject* Pos) {
    PlaySound("coins");
    for (int i = 0; i < NoOfCoin; ++i) {
        StartSequence("GenerateCoin", Pos);
        co_await Wait(0.1f);
    }
}

Sequence ScoreHandling::GenerateCoin(GameObject* pos) {
    co_await Wait(0.1f);
    // Every one of these is checked when the scene loads; a wallet built in code may still
    // lack one, and then no coin flies (the coins are already counted and saved).
    if (!_refPrefab || !_ScoreBar || !pos || _refPrefab->IsRemoved()) {
        Log::Warning("ScoreHandling: no coin template, start or landing place for a flying coin");
        co_return;
    }
    Runtime& rt = Runtime::Current();
    GameObject& coin = rt.Clone(*_refPrefab, _ParentObj);
    coin.SetPosition(pos->Position());
    Tween::Jump(coin, _ScoreBar->Position(), 1.f, 1, 1.f, /*local=*/false, /*snapping=*/false);
    rt.Remove(coin, 1.f);
}

}  // namespace pawlour
