// The spinner mini-game: a big pinwheel that the child sets turning by swiping.
//
// `RotateSpinner` sits on the spinner's object, which also carries a 2D rigid body. Every
// frame it reads the one pointer and turns its motion into a direction (about the world
// origin) and a power; every physics step it applies that power as a torque and keeps the
// turn within `velocityLimit`. Nothing of the game slows the spinner: its rigid body's own
// angular drag does. A slow drag pushes while the finger moves (the power is the travel of
// the last 0.1 s window); a quick flick (released within 0.35 s) adds a push from the whole
// press-to-release travel, a fifth as strong (÷ 4.5) when it reverses the last flick.
//
// The same component carries the spinner scenes' menu operations: pausing and resuming
// through the game's time scale, blocking the spinner while a menu is open, and going back
// to the spinner's menu scene after a second.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class Rigidbody2D;

class RotateSpinner : public Component {
    PAWLOUR_COMPONENT(RotateSpinner)
public:
    // Tuning.
    float powerFactor = 20.f;      ///< torque per unit of power
    float maxTimeInterval = 0.35f; ///< longest press-to-release time that counts as a flick, s
    float velocityLimit = 4000.f;  ///< bound of the torque and of the turn (°/s), both signs

    /// While false the per-frame input step does nothing; true when a spinner starts.
    static bool canRotate;

    // Gesture and spin state; positions are world points with z 0.
    bool startRotate = false;        ///< set by the first press; cleared by StopBoost
    bool currentlyRotating = false;  ///< a drag frame made a new power for the next step
    bool swing = false;              ///< a release made a new power for the next step
    Vec3 startPosition{0.f};         ///< pointer at the previous drag frame
    Vec3 initialPositionForRelease{0.f};  ///< pointer at the press
    Vec3 endPosition{0.f};           ///< pointer this frame
    Vec3 startPosition2{0.f};        ///< start of the current 0.1 s drag window
    Vec3 endPosition2{0.f};          ///< latest pointer, for the drag window
    Vec3 difference{0.f};            ///< the travel the power is computed from
    float startTime = 0.f;           ///< game time of the last press
    float initialSpin = 0.f;         ///< game time of the first press; 0 until then
    Vec3 crossProduct{0.f};          ///< cross product of the last two positions compared
    Vec3 normalizedCrossProduct{0.f};  ///< the same at length 1 (zero stays zero)
    int rotationDirection = 0;       ///< -1 clockwise, 0 none, +1 counter-clockwise
    int previousRotationDirection = 0;  ///< direction of the last flick; 0 once forgotten
    float rotationPower = 0.f;       ///< power of the last drag frame or flick
    float totalPower = 0.f;          ///< the last torque applied
    Rigidbody2D* spinnerBody = nullptr;  ///< the rigid body of this object, taken at start

    // Presentation, from the scene.
    GameObject* scoreText = nullptr;               ///< carries the UIText that shows `score`
    GameObject* coinsAnimation = nullptr;          ///< coin holder; its first child animates
    GameObject* coinsDestinationTarget = nullptr;  ///< where the coin holder flies to
    GameObject* plusCoinsAnimator = nullptr;       ///< carries the "+Coins" animator, if any

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    Sequence CheckDifference();
    void StopBoost();
    void AddScore(int amount);
    void PlusAnimationAndSetText();
    Sequence MoveCoinsAnimationHolder();

    // Menus and scene control.
    /// The spinner of the loaded scene (found once, then kept), or nullptr.
    [[nodiscard]] static RotateSpinner* Instance();
    void OpenMenu(GameObject* menu);
    void CloseMenu(GameObject* menu);
    void PauseGame(GameObject* menu);
    void ResumeGame(GameObject* menu);
    void BackToMenu();
    void LoadMainSceneWithDelay();
    void LoadGameplaySceneWithDelay();
    void ButtonEndClicked(GameObject* menu);
    void ButtonTryAgainClicked();

    [[nodiscard]] int Score() const { return score; }

private:
    void InputStep();
    void Press();
    void DragFrame();
    void Release();
    [[nodiscard]] Vec3 PointerPoint() const;
    /// The turn from `a` to `b` about the world origin; stores the cross products.
    int Direction(Vec3 a, Vec3 b);

    int score = 0;
    static RotateSpinner* instance;
};

}  // namespace pawlour
