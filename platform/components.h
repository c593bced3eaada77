// The built-in components: the engine-side state that the game touches and the presenter
// shows. They hold state and answer queries; drawing and sound output only read them.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"

namespace pawlour {

/// Shows a sprite. Switching it on or off (SetEnabled) hides only the picture; the object
/// stays active and keeps its collider.
class SpriteDisplay : public Component {
    PAWLOUR_COMPONENT(SpriteDisplay)
public:
    const Sprite* sprite = nullptr;  ///< the picture; nullptr draws nothing
    Color color;                     ///< tint and alpha; alpha is never clamped
    int sortingOrder = 0;            ///< higher draws later, on top
    Material* material = nullptr;    ///< shared material, for a scrolling texture
    bool flipX = false;              ///< mirrored left to right

    /// How sprite masks act on it: not at all, shown only inside them, or only outside.
    enum class MaskInteraction : int { None, VisibleInsideMask, VisibleOutsideMask };
    MaskInteraction maskInteraction = MaskInteraction::None;  ///< default: masks do nothing
};

/// Reveals, through its shape, the sprites that draw inside masks.
class SpriteMask : public Component {
    PAWLOUR_COMPONENT(SpriteMask)
public:
    const Sprite* sprite = nullptr;  ///< the shape
};

/// A box that takes pointer presses and trigger contacts. Size and offset are in the
/// object's local units; the world bounds follow the object's transform.
class BoxCollider : public Component {
    PAWLOUR_COMPONENT(BoxCollider)
public:
    Vec3 size{1.f, 1.f, 1.f};   ///< full extent, local units
    Vec3 offset{0.f, 0.f, 0.f}; ///< centre relative to the object, local units
    /// Takes part in trigger contacts (the default). False: no contact calls at all, only
    /// pointer presses find it (a balloon, which nothing touches). Read when it is enabled.
    bool isTrigger = true;

    struct Bounds {
        Vec3 min, max;
        [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    };
    /// The axis-aligned box around the collider in world space.
    [[nodiscard]] Bounds WorldBounds() const;

    // Enabling takes the collider into the physics world; disabling takes it out at once.
    void OnEnable() override;
    void OnDisable() override;
};

class AudioSource;

/// Where sound really plays. The presenter installs one while it has an audio device; then a
/// source's Play, Stop and IsPlaying go to a real channel.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts the source's clip on a channel, from the beginning; a channel it had stops.
    virtual void Play(AudioSource& source) = 0;
    /// Stops the source's channel; nothing happens when it has none.
    virtual void Stop(AudioSource& source) = 0;
    /// True while the source's channel plays its clip.
    [[nodiscard]] virtual bool IsPlaying(const AudioSource& source) const = 0;
};

/// The global listener volume: scales every sound, 0 (silent) to 1 (default). Process-wide,
/// so it keeps its value across scene loads.
struct AudioListener {
    static inline float volume = 1.f;  ///< 0 to 1
    /// The music's own level under `volume`, 0 to 1 (default 1): scales sources marked `music`.
    static inline float musicVolume = 1.f;
    /// Every other sound's own level under `volume`, 0 to 1 (default 1).
    static inline float soundsVolume = 1.f;
    /// What a source plays at: its volume times `volume` times its group's level.
    [[nodiscard]] static float LevelOf(float sourceVolume, bool music);
};

/// Plays a clip. Headless, a clip "plays" for its length; with an AudioOutput installed it
/// plays on a real channel and IsPlaying follows that channel. Disabling the source (or
/// hiding or removing its object) stops it.
class AudioSource : public Component {
    PAWLOUR_COMPONENT(AudioSource)
public:
    const AudioClip* clip = nullptr;  ///< what it plays
    bool loop = false;                ///< starts again at the end
    bool playOnAwake = false;         ///< plays each time it becomes active and enabled
    float volume = 1.f;               ///< 0 to 1
    bool music = false;               ///< set by code: the background music, under musicVolume

    /// Plays the clip from its beginning (restarting it when it plays).
    void Play();
    /// Stops it.
    void Stop();
    /// True while it plays.
    [[nodiscard]] bool IsPlaying() const;
    /// How many times Play was called: the presenter starts a channel for each new one.
    [[nodiscard]] int PlayCount() const { return playCount_; }

    /// Installs where sound plays for every source; nullptr (the default) plays none.
    static void SetOutput(AudioOutput* output);
    /// The installed output, or nullptr.
    [[nodiscard]] static AudioOutput* Output();

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
};

/// Emits particles. The runtime keeps its state and settings; the presenter draws them.
class ParticleSystem : public Component {
    PAWLOUR_COMPONENT(ParticleSystem)
public:
    // Emission settings from scene data.
    const Sprite* sprite = nullptr;   ///< picture of one particle
    float rate = 20.f;                ///< particles per second
    int burst = 0;                    ///< particles emitted at once on Play
    float duration = 1.f;             ///< seconds of one emission cycle
    bool looping = true;              ///< emits until stopped
    float lifetime = 1.f;             ///< seconds a particle lives
    float speed = 2.f;                ///< start speed, units per second
    float direction = 90.f;           ///< emission direction, degrees (90 is up)
    float spread = 30.f;              ///< full angle around the direction, degrees
    float gravity = 0.f;              ///< downward acceleration, units per second squared
    float startSize = 0.2f;           ///< world units
    float endSize = 0.2f;             ///< world units
    Color startColor;                 ///< colour at birth
    Color endColor{1.f, 1.f, 1.f, 0.f};  ///< colour at death
    Vec2 shapeSize{0.f, 0.f};         ///< emission box around the object, world units
    bool playOnAwake = false;         ///< starts each time its object is shown
    int sortingOrder = 0;             ///< sorting order of its renderer

    /// Starts emitting.
    void Play();
    /// Stops emitting; live particles fade out.
    void Stop();
    /// True from Play until Stop (or the end of a non-looping cycle).
    [[nodiscard]] bool IsPlaying() const;
    /// Game time of the last Play.
    [[nodiscard]] double PlayedAt() const { return playedAt_; }
    /// Game time of the last Stop (negative when none since the last Play).
    [[nodiscard]] double StoppedAt() const { return stoppedAt_; }

    void OnEnable() override;
    void OnDisable() override;  ///< hiding the object stops the emission

private:
    bool playing_ = false;
    double playedAt_ = -1.0;
    double stoppedAt_ = -1.0;
};

/// Plays keyframe animations on its object.
class Animator : public Component {
    PAWLOUR_COMPONENT(Animator)
public:
    /// One animated value over time.
    struct Key {
        float time = 0.f;
        Vec3 value{0.f};
        static void Describe(RecordBuilder<Key>& r);  ///< [time, value]; Alpha's value a number
    };
    enum class Property : int { Position, Rotation, Scale, ColorRGB, Alpha };
    struct Track {
        Property property = Property::Position;
        std::vector<Key> keys;  ///< in time order
        static void Describe(RecordBuilder<Track>& r);
    };
    struct State {
        std::string name;
        bool loop = true;
        std::vector<Track> tracks;
        [[nodiscard]] float Length() const;
        static void Describe(RecordBuilder<State>& r);
    };

    std::vector<State> states;   ///< the first one plays by default
    std::string defaultState;    ///< played on enable when set, else the first

    /// Puts every property that some state animates back to the value it had when the
    /// animator first woke (properties no state animates keep theirs), and restarts the
    /// default state from its beginning.
    void Rebind();
    /// Plays `state` from its beginning.
    void Play(const std::string& state);
    /// The state playing now, or nullptr.
    [[nodiscard]] const State* Current() const;
    /// Seconds into the current state.
    [[nodiscard]] float StateTime() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    void StartDefaultState();
    [[nodiscard]] bool Animates(Property p) const;
    struct Pose {
        Vec3 position{0.f}, rotation{0.f}, scale{1.f};
        Color color;
    } default_;
    int current_ = -1;
    float time_ = 0.f;
};

/// A dynamic 2D body: it turns under torque and writes its rotation back to its object.
class Rigidbody2D : public Component {
    PAWLOUR_COMPONENT(Rigidbody2D)
public:
    enum class ForceMode : int { Force, Impulse };

    float angularVelocity = 0.f;  ///< degrees per second, counter-clockwise positive
    float angularDrag = 0.05f;    ///< damping of the turn
    float mass = 1.f;             ///< kilograms
    float inertia = 1.f;          ///< rotational inertia about the centre
    /// Fastest turn, °/s either way: a step that would end faster ends at this speed. The
    /// default is no bound.
    float maxAngularVelocity = std::numeric_limits<float>::infinity();

    /// Adds torque: in Force mode it acts over the next physics step (the angular velocity
    /// changes by torque × step ÷ inertia, in degrees per second), in Impulse mode it changes
    /// the angular velocity at once by torque ÷ inertia.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    /// Torque waiting for the next step.
    [[nodiscard]] float PendingTorque() const { return pendingTorque_; }
    void ClearPendingTorque() { pendingTorque_ = 0.f; }

    // Enabling takes the body into the physics world; disabling takes it out at once.
    void OnEnable() override;
    void OnDisable() override;

private:
    float pendingTorque_ = 0.f;
};

/// The sprite toolkit's clickable button: a press invokes `operation` by name on `target`,
/// with `ButtonNumber` as the argument when it is not 0 and with no argument when it is 0.
/// A disabled button ignores presses.
class SpriteButton : public Component {
    PAWLOUR_COMPONENT(SpriteButton)
public:
    GameObject* target = nullptr;  ///< where the operation runs; nullptr: this object
    std::string operation;         ///< the operation's name
    int ButtonNumber = 0;          ///< the argument; 0 means none

    /// What a press does (also called by the pointer).
    void Press();
    void OnPointerDown() override { Press(); }
};

/// The sprite toolkit's text.
class SpriteTextMesh : public Component {
    PAWLOUR_COMPONENT(SpriteTextMesh)
public:
    std::string text;       ///< what it shows
    Color color;            ///< text colour
    float size = 0.5f;      ///< letter height, world units
    int sortingOrder = 0;   ///< like a sprite's
};

/// A UI button: a click calls its listeners in order.
class UIButton : public Component {
    PAWLOUR_COMPONENT(UIButton)
public:
    bool interactable = true;  ///< ignores clicks when false
    /// Adds a listener called on every click.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Clicks it.
    void Click();
    void OnPointerDown() override { Click(); }

private:
    std::vector<std::function<void()>> listeners_;
};

/// A UI text label.
class UIText : public Component {
    PAWLOUR_COMPONENT(UIText)
public:
    std::string text;
    Color color;
    float size = 0.4f;       ///< letter height, world units
    int sortingOrder = 100;  ///< UI draws above the scene
};

/// A UI image showing a texture (a downloaded picture or a sprite).
class UIRawImage : public Component {
    PAWLOUR_COMPONENT(UIRawImage)
public:
    const Sprite* texture = nullptr;  ///< what it shows; nullptr shows nothing
    Vec2 size{1.f, 1.f};              ///< world units
    int sortingOrder = 100;
};

/// Marks an object, with its children, as one of the screen's controls (a home or next
/// button, an option panel) rather than a thing of the scene: a photo of the scene leaves it
/// out. It does nothing else.
class OnScreenControl : public Component {
    PAWLOUR_COMPONENT(OnScreenControl)
};

/// The orthographic camera: half-height 5 world units, 16:9.
class Camera : public Component {
    PAWLOUR_COMPONENT(Camera)
public:
    float orthographicSize = 5.f;  ///< half the visible height, world units
    float aspect = 16.f / 9.f;     ///< width over height

    /// The world point at pixel (x, y) of a `width`×`height` view (y down), at depth z.
    [[nodiscard]] Vec3 ScreenToWorld(Vec3 screen, float width, float height) const;
    /// The pixel of a world point in a `width`×`height` view (y down); z is the depth.
    [[nodiscard]] Vec3 WorldToScreen(Vec3 world, float width, float height) const;
    /// The camera of the scene ("MainCamera"), or nullptr.
    [[nodiscard]] static Camera* Main();
};

// Lookups by name that game code makes all the time. Each finds the object at the moment of
// use; a missing object or component logs a warning and acts on a stand-in.

/// Plays the audio source of the object named `name` from its beginning.
void PlaySound(std::string_view name);
/// Stops the audio source of the object named `name`.
void StopSound(std::string_view name);
/// Plays the particle system of the object named `name`.
void PlayParticles(std::string_view name);
/// Switches the sprite display of the object named `name` on or off.
void SwitchSprite(std::string_view name, bool on);
/// The alpha of the object's sprite colour.
[[nodiscard]] float AlphaOf(GameObject& o);
/// Sets the object's sprite colour to white with `alpha` (never clamped).
void SetWhiteAlpha(GameObject& o, float alpha);

}  // namespace pawlour
