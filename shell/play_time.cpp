/*
 * Adds up the seconds played each day and, once the limit is reached, leads the child to a
 * sleeping screen. PlayTime::Install makes a keeper that survives scene loads; its Update turns
 * the day, counts, saves and watches for scene switches. A completion or an arrival at the
 * selection starts Goodbye, which loads the menu, and the keeper then notices the new scene and
 * lays SleepingPet over it. The choices there change the settings that TimeIsUp reads, so the two
 * classes share their state through the settings store.
 */
#include "shell/play_time.h"

#include <algorithm>
#include <cstdio>

#include "platform/application.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "common/code_ui.h"
#include "platform/texts.h"
#include "common/parental_gate.h"
#include "common/scene_completion.h"

namespace pawlour {

PAWLOUR_REGISTER_PLAIN(PlayTime);

// Every activity's completion tells the day's play time, which may end the play there.
static const bool kHearsCompletions = SetCompletionListener(&PlayTime::NoteCompletion);

PAWLOUR_REGISTER(SleepingPet, c) {
    c.Op("OnClickGrownUps", &SleepingPet::OnClickGrownUps);
    c.Op("OnClickMore", &SleepingPet::OnClickMore);
    c.Op("OnClickEnd", &SleepingPet::OnClickEnd);
}

namespace {

using namespace code_ui;

constexpr int kSaveEverySeconds = 5;  // a crash loses at most these
constexpr float kGoodbyeSeconds = 3.f;

// The sleeping screen lies above the menu and its panels, below the parental gate.
constexpr int kNightOrder = 150, kPupOrder = 151, kNightText = 152, kChoiceOrder = 153;

[[maybe_unused]] const bool kArtNamed = ShownByCode(
    {{"corner-night"}, {"corner-pup-sleeping"}, {"corner-door"}, {"menu-dim"}, {"menu-panel"}, {"menu-pill-green"},
     {"menu-pill-blue"}});

// Gives the local calendar day as one number: 7 March 2025 is 2025 * 10000 + 3 * 100 + 7 =
// 20250307. The years of std::tm count from 1900 and its months from 0, hence the two additions.
int DayOf(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The limit is in minutes and the extra in seconds: a limit of 30 with 900 extra allows 30 * 60 +
// 900 = 2700 seconds.
int AllowedSeconds() {
    SettingsStore& s = Settings();
    return s.GetInt(PlayTimeKeys::Limit) * 60 + s.GetInt(PlayTimeKeys::Extra);
}

constexpr Color kMoon{0.93f, 0.92f, 1.f, 1.f};

}  // namespace

// ---- PlayTime -------------------------------------------------------------------------------

void PlayTime::Install(std::optional<std::time_t> fixedNow) {
    if (!instance) {
        GameObject& keeper = Runtime::Current().Create("PlayTime");
        Runtime::Current().KeepAcrossLoads(keeper);
        instance = &keeper.Add<PlayTime>();
    }
    // The clock and the stored total must be set before StartDayIfNew, which asks Now() for the
    // day and zeroes the total if the day is new.
    instance->fixedStart_ = fixedNow;
    instance->startRealtime_ = Runtime::Current().Time().realtime;
    instance->played_ = Settings().GetInt(PlayTimeKeys::Played);
    instance->saved_ = static_cast<int>(instance->played_);
    instance->StartDayIfNew();
}

std::time_t PlayTime::Now() {
    // A fixed clock moves on with the game's realtime, cut to whole seconds, so a start at 23:59
    // reaches the next day after 60 seconds.
    if (instance && instance->fixedStart_)
        return *instance->fixedStart_ +
               static_cast<std::time_t>(Runtime::Current().Time().realtime - instance->startRealtime_);
    return std::time(nullptr);
}

bool PlayTime::TimeIsUp() {
    SettingsStore& s = Settings();
    // A limit of zero or less counts as none, and a limit ended for today wins over any time
    // played.
    if (s.GetInt(PlayTimeKeys::Limit) <= 0 || s.GetInt(PlayTimeKeys::NoLimitToday) == 1) return false;
    return PlayedSeconds() >= AllowedSeconds();
}

int PlayTime::PlayedSeconds() {
    return instance ? static_cast<int>(instance->played_) : Settings().GetInt(PlayTimeKeys::Played);
}

void PlayTime::NoteCompletion() {
    if (instance && TimeIsUp()) instance->StartSequence(instance->Goodbye());
}

void PlayTime::SetLimit(int minutes) { Settings().SetInt(PlayTimeKeys::Limit, minutes); }

void PlayTime::AddFifteenMinutes() {
    SettingsStore& s = Settings();
    SettingsStore::Change change(s);
    // Fifteen minutes from now, however long the child has played past the limit.
    const int over = std::max(0, PlayedSeconds() - AllowedSeconds());
    // With a limit of 30 minutes and 2000 seconds played, `over` is 200 and the extra grows by 200
    // + 900 = 1100. That allows 2900 seconds, 900 more than played. With time still left, `over`
    // is 0 and the 15 minutes come on top of the rest.
    s.SetInt(PlayTimeKeys::Extra, s.GetInt(PlayTimeKeys::Extra) + over + 15 * 60);
}

void PlayTime::EndLimitToday() { Settings().SetInt(PlayTimeKeys::NoLimitToday, 1); }

// A new day forgets yesterday's play, the minutes added and the limit ended for it.
void PlayTime::StartDayIfNew() {
    const int today = DayOf(Now());
    if (today == day_) return;  // the store is asked only when the day may have turned
    day_ = today;
    SettingsStore& s = Settings();
    // After a restart on the same day the stored day matches, so the total that Install read is
    // kept and counting goes on from it.
    if (s.GetInt(PlayTimeKeys::Day) == today) return;
    SettingsStore::Change change(s);
    s.SetInt(PlayTimeKeys::Day, today);
    s.SetInt(PlayTimeKeys::Played, 0);
    s.SetInt(PlayTimeKeys::Extra, 0);
    s.SetInt(PlayTimeKeys::NoLimitToday, 0);
    played_ = 0.0;
    saved_ = 0;
}

// Only whole seconds are stored; played_ keeps its fraction, so frequent saves do not lose time
// from the running count.
void PlayTime::Save() {
    saved_ = static_cast<int>(played_);
    Settings().SetInt(PlayTimeKeys::Played, saved_);
}

void PlayTime::Update() {
    // The day is checked before this frame's time is added, so that time counts towards the new
    // day and is not wiped with the old one.
    StartDayIfNew();
    if (!Application::inBackground) played_ += Runtime::Current().Time().unscaledDeltaTime;
    // With 8 saved, 12.9 seconds played gives 12 - 8 = 4 and waits; 13.0 gives 5 and saves.
    if (static_cast<int>(played_) - saved_ >= kSaveEverySeconds) Save();
    WatchScenes();
}

// A return to the selection or the menu is a good moment to stop, as a completion is.
void PlayTime::WatchScenes() {
    const std::string& scene = Runtime::Current().SceneList().ActiveName();
    if (scene == lastScene_) return;
    // lastScene_ starts empty, so the first scene seen counts as a switch too: a game started at
    // the menu with the time already up goes straight to the sleeping screen.
    lastScene_ = scene;
    if (static_cast<int>(played_) != saved_) Save();
    if (!TimeIsUp()) return;
    if (scene == "MainMenu") {
        // The keeper outlives the scenes, so the flag has to be cleared on arrival at the menu;
        // left set, it would turn away the next goodbye.
        sayingGoodbye_ = false;
        SleepingPet::Show();
    } else if (scene == "Selection" && !sayingGoodbye_) {
        StartSequence(Goodbye());
    }
}

Sequence PlayTime::Goodbye() {
    // A completion and a scene switch can both ask for a goodbye; the flag lets the first one run
    // and ends the second at once.
    if (sayingGoodbye_) co_return;
    sayingGoodbye_ = true;
    GameObject& card = Runtime::Current().Create("PetGoodbye");
    GameObject& dim = Part(card, "GoodbyeDim", {0.f, 0.f});
    Picture(dim, "menu-dim", kNightOrder);
    TakeEveryPress(dim);  // the activity under it is over
    Picture(Part(card, "GoodbyePanel", {0.f, 0.2f}), "menu-panel", kNightOrder + 1);
    GameObject& pup = Part(card, "GoodbyePup", {0.f, 0.9f});
    Picture(pup, "corner-pup-sleeping", kPupOrder + 1);
    Tween::PunchRotation(pup, {0.f, 0.f, 8.f}, 1.5f, 3, 0.5f);  // a slow, sleepy stretch
    Words(Part(card, "GoodbyeText", {0.f, -1.6f}), ParentText("sleep.goodbye"), 0.38f, kInk, kNightText + 1);
    co_await WaitRealtime(kGoodbyeSeconds);
    // The sleeping screen is not opened here: WatchScenes shows it when it finds "MainMenu"
    // active.
    LoadScene("MainMenu");
}

void PlayTime::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- SleepingPet ----------------------------------------------------------------------------

void SleepingPet::Show() {
    if (showing) return;
    GameObject& screen = Runtime::Current().Create("SleepingPet");
    showing = &screen.Add<SleepingPet>();
    showing->Build();
}

void SleepingPet::Build() {
    GameObject& screen = Object();
    GameObject& night = Part(screen, "SleepNight", {0.f, 0.f});
    Picture(night, "corner-night", kNightOrder);
    TakeEveryPress(night);  // nothing of the menu can be pressed
    Picture(Part(screen, "SleepPup", {0.f, -0.6f}), "corner-pup-sleeping", kPupOrder);
    Words(Part(screen, "SleepTitle", {0.f, 3.3f}), ParentText("sleep.title"), 0.55f, kMoon, kNightText);
    Words(Part(screen, "SleepLine", {0.f, 2.5f}), ParentText("sleep.line"), 0.36f, kMoon, kNightText);
    GameObject& door = Part(screen, "SleepGrownUps", kDoorPosition);
    Picture(door, "corner-door", kNightText);
    // The press goes to the screen object, which carries this component, under the operation name
    // registered above; the two names must stay the same.
    Pressable(door, screen, {1.5f, 1.5f}, "OnClickGrownUps");
}

void SleepingPet::OnClickGrownUps() {
    ThroughParentalGate([this] { ShowChoices(); });
}

void SleepingPet::ShowChoices() {
    GameObject& screen = Object();
    // Passing the gate again while the choices are up adds no second card.
    if (screen.FindChild("SleepChoices")) return;
    GameObject& choices = Part(screen, "SleepChoices", {0.f, 0.f});
    Picture(Part(choices, "SleepChoicesCard", {0.f, -0.4f}), "menu-panel", kChoiceOrder).color = {1.f, 1.f, 1.f, 0.97f};
    // Each choice is a picture one order above the card with its words one above that, so 154 and
    // 155 over 153. The screen, not the pill, receives the operation.
    auto pill = [&](const char* name, const char* colour, const char* key, const char* op, Vec2 at) {
        GameObject& p = Part(choices, name, at);
        Picture(p, std::string("menu-pill-") + colour, kChoiceOrder + 1);
        Pressable(p, screen, {3.3f, 1.5f}, op);
        Words(Part(p, std::string(name) + "Text", {0.f, 0.1f}), ParentText(key), 0.32f, kWhite, kChoiceOrder + 2);
    };
    pill("SleepMore", "green", "sleep.more", "OnClickMore", kMorePosition);
    pill("SleepEnd", "blue", "sleep.end", "OnClickEnd", kEndPosition);
}

void SleepingPet::OnClickMore() {
    // The time is granted before the screen goes, so TimeIsUp is already false when the menu is
    // free again.
    PlayTime::AddFifteenMinutes();
    Close();
}

void SleepingPet::OnClickEnd() {
    PlayTime::EndLimitToday();
    Close();
}

void SleepingPet::Close() {
    // Cleared here as well as in OnDestroy, so Showing() gives nullptr at once, whenever the
    // object itself is destroyed.
    if (showing == this) showing = nullptr;
    Runtime::Current().Remove(Object());
}

void SleepingPet::OnDestroy() {
    if (showing == this) showing = nullptr;
}

std::optional<std::time_t> ParseLocalMinute(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    const std::string s(text);
    // Exactly five conversions must succeed. "2025-3-07T18:30x" also has 16 characters, but its
    // last one fills `tail`, makes six and is refused.
    if (s.size() != 16 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || h < 0 || mi < 0) return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    // A negative value lets mktime work out whether summer time holds on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime carries surplus days over: 31 February 2025 becomes 3 March, so the day reads 3
    // instead of 31.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != d) return std::nullopt;  // 31 February and the like
    return t;
}

}  // namespace pawlour
