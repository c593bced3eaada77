/*
 * Turns pointer motion into torque on a 2D rigid body, and carries the score, coin and scene
 * operations around it. Each frame the input step leaves a direction, a power and a flag in member
 * fields; the next physics step reads them, pushes once and clears the flags, so frames and steps
 * may run at different rates. A repeating sequence, started by a press and stopped by the release,
 * keeps moving the point from which drag travel is measured.
 */
#include "minigames/rotate_spinner.h"

#include <algorithm>
#include <string>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace pawlour {

bool RotateSpinner::canRotate = true;
RotateSpinner* RotateSpinner::instance = nullptr;

// Some of these names are also used as text, by StartSequence and Invoke here and by SpinnerPlay's
// SendMessage calls, so a rename has to be made in both places.
PAWLOUR_REGISTER(RotateSpinner, c) {
    c.Field("powerFactor", &RotateSpinner::powerFactor);
    c.Field("maxTimeInterval", &RotateSpinner::maxTimeInterval);
    c.Field("velocityLimit", &RotateSpinner::velocityLimit);
    // The menu scene's spinner carries only the menu operations: no score, no coins.
    c.Field("scoreText", &RotateSpinner::scoreText).Optional().Carrying<UIText>();
    c.Field("coinsAnimation", &RotateSpinner::coinsAnimation).Optional();
    c.Field("coinsDestinationTarget", &RotateSpinner::coinsDestinationTarget).Optional();
    c.Field("plusCoinsAnimator", &RotateSpinner::plusCoinsAnimator).Optional().Carrying<Animator>();
    c.Op("CheckDifference", &RotateSpinner::CheckDifference);
    c.Op("StopBoost", &RotateSpinner::StopBoost);
    c.Op("AddScore", &RotateSpinner::AddScore);
    c.Op("PlusAnimationAndSetText", &RotateSpinner::PlusAnimationAndSetText);
    c.Op("MoveCoinsAnimationHolder", &RotateSpinner::MoveCoinsAnimationHolder);
    c.Op("OpenMenu", &RotateSpinner::OpenMenu);
    c.Op("CloseMenu", &RotateSpinner::CloseMenu);
    c.Op("PauseGame", &RotateSpinner::PauseGame);
    c.Op("ResumeGame", &RotateSpinner::ResumeGame);
    c.Op("BackToMenu", &RotateSpinner::BackToMenu);
    c.Op("LoadMainSceneWithDelay", &RotateSpinner::LoadMainSceneWithDelay);
    c.Op("LoadGameplaySceneWithDelay", &RotateSpinner::LoadGameplaySceneWithDelay);
    c.Op("ButtonEndClicked", &RotateSpinner::ButtonEndClicked);
    c.Op("ButtonTryAgainClicked", &RotateSpinner::ButtonTryAgainClicked);
}

namespace {
constexpr float kPowerPerUnit = 2.25f;   // power per world unit of pointer travel
constexpr float kShortestFlick = 0.15f;  // world units
constexpr float kReverseDivisor = 4.5f;  // a reversing flick pushes this much less
constexpr float kDragWindow = 0.1f;      // seconds
constexpr float kStill = 0.2f;           // °/s: below this the spinner counts as still
constexpr float kKeepDirectionAfter = 3.f;  // s since the first press
constexpr float kForgetDirection = 10.f;    // °/s: below this the last flick is forgotten
constexpr float kCoinSpeed = 4.3f;          // world units per second
constexpr float kCoinArrived = 0.1f;        // world units

float Now() { return static_cast<float>(GameTime()); }
}  // namespace

// `canRotate` is static and outlives a scene, so it is set again here; otherwise a menu opened in
// an earlier scene would leave this spinner blocked.
void RotateSpinner::Start() {
    canRotate = true;
    Object().Owner().InputQueue().multiTouchEnabled = false;
    spinnerBody = &Object().Need<Rigidbody2D>();
    // The physics step clamps the turn before the engine adds that step's torque, so the
    // body itself must hold the same bound for the turn to stay within it after the step.
    spinnerBody->maxAngularVelocity = velocityLimit;
}

// A cached spinner of a scene that is gone must not be handed out again.
void RotateSpinner::OnDestroy() {
    // Clears the cache only when it holds this spinner, so a different one already cached stays.
    if (instance == this) instance = nullptr;
}

void RotateSpinner::Update() { InputStep(); }

// ---- Input step --------------------------------------------------------------------------

void RotateSpinner::InputStep() {
    if (!canRotate) return;
    const Input& input = Object().Owner().InputQueue();
    // While a control is selected the spinner ignores the pointer, so pressing a button does not
    // also swipe.
    if (input.SelectedControl()) return;
    if (input.PointerWentDown()) {
        Press();
    } else if (input.PointerIsDown()) {
        DragFrame();
    } else if (input.PointerWentUp()) {
        Release();
    }
}

// With z at 0 in both points, their cross product has only a z part, whose sign gives the way
// round.
Vec3 RotateSpinner::PointerPoint() const {
    Vec3 p = ScreenToWorldPoint(Object().Owner().InputQueue().PointerScreen());
    p.z = 0.f;
    return p;
}

// From (1, 0) to (0, 1) the cross product's z is 1, so the result is 1; from (1, 0) to (2, 0),
// straight outwards, it is 0. Release reads the stored normalized product, so a call here also
// replaces that state.
int RotateSpinner::Direction(Vec3 a, Vec3 b) {
    crossProduct = glm::cross(a, b);
    const float length = glm::length(crossProduct);
    normalizedCrossProduct = length > 0.f ? crossProduct / length : Vec3(0.f);
    if (crossProduct.z > 0.f) return 1;
    if (crossProduct.z < 0.f) return -1;
    return 0;
}

void RotateSpinner::Press() {
    startRotate = true;
    const Vec3 p = PointerPoint();
    startPosition = initialPositionForRelease = startPosition2 = p;
    endPosition = endPosition2 = p;
    // 0 stands for "not pressed yet", so later presses keep the time of the first one.
    if (initialSpin == 0.f) initialSpin = Now();
    startTime = Now();
    swing = false;
    StartSequence("CheckDifference");
}

void RotateSpinner::DragFrame() {
    const Vec3 p = PointerPoint();
    endPosition = endPosition2 = p;
    // The direction comes from this frame's movement alone, so it must be taken before
    // `startPosition` moves up; the power below uses the travel since the drag window began.
    rotationDirection = Direction(startPosition, endPosition);
    currentlyRotating = true;
    startPosition = endPosition;
    difference = endPosition2 - startPosition2;
    rotationPower = glm::length(difference) * kPowerPerUnit;
}

void RotateSpinner::Release() {
    // Stopped ahead of the time check, so a slow release ends the drag window too.
    StopSequence("CheckDifference");
    const float elapsed = Now() - startTime;
    if (elapsed > maxTimeInterval) return;  // a slow release adds nothing
    endPosition = PointerPoint();
    Direction(initialPositionForRelease, endPosition);
    difference = endPosition - initialPositionForRelease;
    // A straight in or out flick has z 0 and matches neither test, so the direction of the last
    // drag frame stands.
    if (normalizedCrossProduct.z < 0.f) rotationDirection = -1;
    if (normalizedCrossProduct.z > 0.f) rotationDirection = 1;
    const float m = glm::length(difference);
    const bool counts = m > kShortestFlick && elapsed > 0.f;
    const bool reversing = previousRotationDirection != 0 && previousRotationDirection != rotationDirection;
    // Dividing by the time makes a quicker flick stronger: 3 units in 0.25 s give 3 × 2.25 / 0.25
    // = 27, or 6 when reversing. `counts` has already ruled out a zero time.
    if (counts) rotationPower = m * kPowerPerUnit / elapsed / (reversing ? kReverseDivisor : 1.f);
    swing = true;
    previousRotationDirection = rotationDirection;
}

// ---- Drag window -------------------------------------------------------------------------

Sequence RotateSpinner::CheckDifference() {
    co_await Wait(kDragWindow);
    // The next window starts at the latest pointer position, so a finger held still soon has no
    // travel and stops pushing.
    startPosition2 = endPosition2;
    StartSequence("CheckDifference");
}

// ---- Physics step ------------------------------------------------------------------------

void RotateSpinner::FixedUpdate() {
    if (currentlyRotating || swing) {
        // With the default factor of 20, a power of 27 gives a torque of 540; a power above 200 is
        // held at the limit of 4000.
        totalPower = std::clamp(powerFactor * rotationPower * static_cast<float>(rotationDirection),
                                -velocityLimit, velocityLimit);
        spinnerBody->AddTorque(totalPower, Rigidbody2D::ForceMode::Force);
        swing = false;
        currentlyRotating = false;
    }
    // A reference, so the clamp below writes straight back to the body.
    float& turn = spinnerBody->angularVelocity;
    turn = std::clamp(turn, -velocityLimit, velocityLimit);
    // Must come before the next test: a still spinner, more than 3 s after the first press and
    // before StopBoost, keeps its last flick's direction, while one at 5 °/s forgets it.
    if (turn > -kStill && turn < kStill && startRotate && Now() - initialSpin > kKeepDirectionAfter) return;
    if (turn > -kForgetDirection && turn < kForgetDirection) previousRotationDirection = 0;
}

// ---- Presentation ------------------------------------------------------------------------

void RotateSpinner::StopBoost() { startRotate = false; }

// The spinner of the menu scene has no score text; its points are counted and not shown.
void RotateSpinner::AddScore(int amount) {
    score += amount;
    if (scoreText) scoreText->Need<UIText>().text = std::to_string(score);
}

void RotateSpinner::PlusAnimationAndSetText() {
    if (plusCoinsAnimator) plusCoinsAnimator->Need<Animator>().Play("+Coins");
}

Sequence RotateSpinner::MoveCoinsAnimationHolder() {
    if (!coinsAnimation || !coinsDestinationTarget) co_return;  // a scene without a coin holder
    GameObject& holder = *coinsAnimation;
    GameObject& target = *coinsDestinationTarget;
    holder.SetPosition(Object().Position());
    holder.Child(0).Need<Animator>().Play("CoinsDrop");
    // Only height ends the flight: a target level with the spinner or below it ends the loop at
    // once, with the holder left on the spinner.
    while (target.Position().y - holder.Position().y > kCoinArrived) {
        const Vec3 from = holder.Position();
        const Vec3 to = target.Position();
        const float step = kCoinSpeed * Object().Owner().Time().deltaTime;
        const float left = glm::length(to - from);
        // Lands on the target when the step would overshoot. The loop's test keeps `left` above
        // 0.1, so the division never meets zero.
        holder.SetPosition(left <= step ? to : from + (to - from) / left * step);
        co_await NextFrame();
    }
}

// ---- Menus and scene control -------------------------------------------------------------

RotateSpinner* RotateSpinner::Instance() {
    // A search that finds nothing is not remembered, so the next call looks again.
    if (!instance) instance = Runtime::Current().FindComponent<RotateSpinner>();
    return instance;
}

void RotateSpinner::OpenMenu(GameObject*) { canRotate = false; }
void RotateSpinner::CloseMenu(GameObject*) {}
void RotateSpinner::PauseGame(GameObject*) { Object().Owner().Time().timeScale = 0.f; }
void RotateSpinner::ResumeGame(GameObject*) { Object().Owner().Time().timeScale = 1.f; }

void RotateSpinner::BackToMenu() {
    // The pause panel's menu button comes here with the time scale at 0. It goes back to 1 first,
    // so the spinner moves during the last second and the menu scene does not begin frozen.
    Object().Owner().Time().timeScale = 1.f;
    Invoke("LoadMainSceneWithDelay", 1.f);
}

void RotateSpinner::LoadMainSceneWithDelay() { LoadScene("MainScene"); }
void RotateSpinner::LoadGameplaySceneWithDelay() { LoadScene("GamePlay"); }
void RotateSpinner::ButtonEndClicked(GameObject*) {}
void RotateSpinner::ButtonTryAgainClicked() {}

}  // namespace pawlour
