// The grown-ups' play-time limit: off, or 15, 30, 45 or 60 minutes a day.
//
// The keeper counts the time the game plays and is not in the background (a headless run
// counts its game time), and keeps the day's total in the settings every few seconds and at
// each scene switch, so a restart goes on from it; a new calendar day starts from nothing.
// When the time is up nothing is cut short: at the next completion of an activity, or the
// next return to the selection or the menu, the pet yawns and says goodbye, and the main
// menu comes up under the sleeping screen, which only the parental gate opens (a grown-up
// may add 15 minutes or end the limit for the day).
//
// The wall clock is the system's, or a fixed start (--now) that runs on with the game.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

/// The settings the limit keeps, beside the game's own keys.
namespace PlayTimeKeys {
inline constexpr std::string_view Limit = "GrownUpsLimit";        ///< minutes a day, 0 = off
inline constexpr std::string_view Day = "GrownUpsDay";            ///< the day counted, YYYYMMDD
inline constexpr std::string_view Played = "GrownUpsPlayed";      ///< seconds played that day
inline constexpr std::string_view Extra = "GrownUpsExtra";        ///< seconds a grown-up added that day
inline constexpr std::string_view NoLimitToday = "GrownUpsNoLimitToday";  ///< 1: limit ended that day
}  // namespace PlayTimeKeys

class PlayTime : public Component {
    PAWLOUR_COMPONENT(PlayTime)
public:
    /// Makes the keeper (kept across scene loads) and reads the day's total; `fixedNow`
    /// fixes the wall clock's start. A second call replaces the clock only.
    static void Install(std::optional<std::time_t> fixedNow = std::nullopt);
    /// The keeper of the running game, or nullptr.
    [[nodiscard]] static PlayTime* Instance() { return instance; }

    /// True when a limit is set and today's play has reached it.
    [[nodiscard]] static bool TimeIsUp();
    /// An activity's completion: says goodbye when the time is up.
    static void NoteCompletion();
    /// The limit in minutes a day (0 = off), saved.
    static void SetLimit(int minutes);
    /// A grown-up gives 15 more minutes today.
    static void AddFifteenMinutes();
    /// A grown-up ends the limit for the rest of today.
    static void EndLimitToday();
    /// Seconds played today (counted and saved).
    [[nodiscard]] static int PlayedSeconds();
    /// The wall clock: the fixed start plus the time played since, or the system's.
    [[nodiscard]] static std::time_t Now();

    void Update() override;
    void OnDestroy() override;

    /// The pet yawns and says goodbye over the running scene, then the menu comes up.
    Sequence Goodbye();

private:
    void StartDayIfNew();
    void Save();
    void WatchScenes();

    static inline PlayTime* instance = nullptr;
    std::optional<std::time_t> fixedStart_;  ///< --now, when given
    double startRealtime_ = 0.0;            ///< game time when the clock was fixed
    double played_ = 0.0;                    ///< seconds today, with the fraction not yet saved
    int saved_ = 0;                          ///< whole seconds last saved
    int day_ = -1;                           ///< the day last checked against the store
    std::string lastScene_;
    bool sayingGoodbye_ = false;
};

/// The calm screen over the main menu while play time is over: only the gate opens it.
class SleepingPet : public Component {
    PAWLOUR_COMPONENT(SleepingPet)
public:
    /// Lays the screen over the running scene, unless one shows.
    static void Show();
    /// The screen that shows now, or nullptr.
    [[nodiscard]] static SleepingPet* Showing() { return showing; }

    /// The small grown-ups button: the parental gate, then the two choices.
    void OnClickGrownUps();
    /// 15 more minutes today, and the screen goes.
    void OnClickMore();
    /// No limit for the rest of today, and the screen goes.
    void OnClickEnd();
    void OnDestroy() override;

    /// Where the grown-ups button and the two choices sit (world units), for replays.
    static constexpr Vec2 kDoorPosition{-8.0f, 4.05f};
    static constexpr Vec2 kMorePosition{-2.0f, -1.7f};
    static constexpr Vec2 kEndPosition{2.0f, -1.7f};

private:
    void Build();
    void ShowChoices();
    void Close();

    static inline SleepingPet* showing = nullptr;
};

/// Parses "YYYY-MM-DDTHH:MM" as local time; nothing when it is not such a time.
[[nodiscard]] std::optional<std::time_t> ParseLocalMinute(std::string_view text);

}  // namespace pawlour
