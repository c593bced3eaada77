// The scene completion sequence: when a scene's steps are done, a "next" button slides onto
// the screen with a bounce, celebration particles and sounds play, and when the slide ends the
// button starts to swing; pressing it leaves the scene.
//
// Every class that carries the sequence has three operations: `endscene` (start it),
// `NextEffect` (the slide has ended; invoked by name on the carrier's object) and
// `OnClickNext` (the button was pressed). They all run the one piece below with their own
// row of data, a CompletionVariant; the rows of the game are the constants at the end.
//
//     void BathScene::endscene() {
//         LipsSmile->SetActive(true);   // what the bath does before the slide
//         ...
//         Log::Info("Call Next Btn");
//         PlayCompletion(*this, kBathCompletion);
//     }
//     void BathScene::NextEffect() { AddSwing(kBathCompletion); }
//     void BathScene::OnClickNext() { FollowNext(kBathCompletion); }
//
// Classes with the generic copy inherit GenericCompletionCarrier<T> and register its three
// operations with RegisterCompletionOps(c).
//
// The sequence keeps no state: it finds its objects by exact name at the moment of use.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/math.h"
#include "platform/registry.h"
#include "common/photo_button.h"

namespace pawlour {

class Component;

/// One step after the slide has started: particles or a sound by object name, or a sound
/// whose name is a prefix followed by a number drawn from the shared generator.
struct CompletionStep {
    enum class Kind { Particles, Sound, DrawnSound };
    Kind kind = Kind::Sound;
    std::string_view name;  ///< the object's name, or the prefix of a drawn sound
    int lo = 0;             ///< DrawnSound: the lowest number
    int hi = 0;             ///< DrawnSound: one past the highest number
};

/// What one carrier class does in the sequence.
struct CompletionVariant {
    std::string_view button;                 ///< the object that slides in
    Vec2 target;                             ///< where it slides to (world x, y; z unchanged)
    std::string_view callback;               ///< invoked by name on the carrier's object at the end
    std::span<const CompletionStep> after;   ///< steps after the slide starts, in order
    bool swings = true;                      ///< NextEffect adds a `rightarrow` to the button
    std::optional<std::string_view> next;    ///< OnClickNext loads it; nothing: it does nothing
    std::optional<Vec2> photo;               ///< NextEffect also offers the camera button, this far from it
};

/// `endscene`: starts the slide of the variant's button to its target (1 s, easeOutBounce,
/// world space, no loop), whose end invokes the variant's callback by name on the object
/// that carries `carrier`; then plays the variant's steps in order. Returns at once.
void PlayCompletion(Component& carrier, const CompletionVariant& v);

/// What hears of every completion beyond its scene (the day's play time): one listener, set
/// from its own file, so the completion knows nothing of who listens. Returns true.
using CompletionListener = void (*)();
bool SetCompletionListener(CompletionListener listener);
/// `NextEffect`: adds one more `rightarrow` to the variant's button when the variant swings;
/// otherwise does nothing. An activity's variant also shows the camera button beside it
/// (common/photo_button.h).
void AddSwing(const CompletionVariant& v);
/// `OnClickNext`: asks for the variant's next scene, if it has one.
void FollowNext(const CompletionVariant& v);

// ---- The rows ----------------------------------------------------------------------------

namespace completion_steps {
inline constexpr CompletionStep kGeneric[] = {
    {CompletionStep::Kind::Particles, "subpar"},
    {CompletionStep::Kind::Sound, "task5"},
    {CompletionStep::Kind::Sound, "task4"},
};
inline constexpr CompletionStep kSceneFinish[] = {
    {CompletionStep::Kind::Sound, "task5"},
    {CompletionStep::Kind::Sound, "task4"},
};
// The jingle is drawn before the voice line.
inline constexpr CompletionStep kBathAndSpa[] = {
    {CompletionStep::Kind::DrawnSound, "random", 1, 15},
    {CompletionStep::Kind::DrawnSound, "v", 1, 11},
    {CompletionStep::Kind::Particles, "endpar"},
};
inline constexpr CompletionStep kMakeup[] = {
    {CompletionStep::Kind::DrawnSound, "v", 1, 11},
    {CompletionStep::Kind::Particles, "endpar"},
};
inline constexpr CompletionStep kDressup[] = {
    {CompletionStep::Kind::Particles, "endpar"},
};
}  // namespace completion_steps

/// The copy shared by the menus, mini-games, popups and effects: "next" to (8.91, -1.14);
/// the next scene is the empty name, which no scene bears, so the scene keeps running.
inline constexpr CompletionVariant kGenericCompletion{
    "next", {8.91f, -1.14f}, "NextEffect", completion_steps::kGeneric, true, "", std::nullopt};
/// `scenefinish`: no particles, a callback "nexteffect" that does nothing, no next scene.
inline constexpr CompletionVariant kSceneFinishCompletion{
    "next", {8.91f, -1.14f}, "nexteffect", completion_steps::kSceneFinish, false, std::nullopt, std::nullopt};
// The four activities: their next button leads back to the choice of activities, and a
// camera button comes with it to keep a photo of the finished pet: on the side where it
// covers nothing (the spa's cucumber slices fly off to the right, the make-up room keeps its
// perfume there).
inline constexpr CompletionVariant kBathCompletion{
    "nextbtn", {5.52f, 2.81f}, "NextEffect", completion_steps::kBathAndSpa, true, "Selection", kCameraRightOfNext};
inline constexpr CompletionVariant kSpaCompletion{
    "nextbtn", {5.5f, 2.76f}, "NextEffect", completion_steps::kBathAndSpa, true, "Selection", kCameraLeftOfNext};
inline constexpr CompletionVariant kMakupCompletion{
    "nextbtn", {5.5f, -2.44f}, "NextEffect", completion_steps::kMakeup, true, "Selection", kCameraLeftOfNext};
inline constexpr CompletionVariant kDressupCompletion{
    "nextbtn", {5.52f, 1.51f}, "NextEffect", completion_steps::kDressup, true, "Selection", kCameraRightOfNext};

// ---- The generic copy, for a component class to inherit ------------------------------------

/// Gives component class T the generic `endscene`, `NextEffect` and `OnClickNext`:
///
///     class Shake : public Component, public GenericCompletionCarrier<Shake> { ... };
///     PAWLOUR_REGISTER(Shake, c) { ...; RegisterCompletionOps(c); }
template <class T>
class GenericCompletionCarrier {
public:
    /// Starts the generic completion sequence on "next".
    void endscene() { PlayCompletion(static_cast<T&>(*this), kGenericCompletion); }
    /// The slide has ended: "next" gets one more `rightarrow`.
    void NextEffect() { AddSwing(kGenericCompletion); }
    /// Asks for the scene named "" (the running scene keeps running).
    void OnClickNext() { FollowNext(kGenericCompletion); }
};

/// Registers the three generic operations of a GenericCompletionCarrier<T>.
template <class T>
void RegisterCompletionOps(ClassBuilder<T>& c) {
    c.Op("endscene", &T::endscene);
    c.Op("NextEffect", &T::NextEffect);
    c.Op("OnClickNext", &T::OnClickNext);
}

}  // namespace pawlour
