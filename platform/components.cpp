/*
 * Registers the built-in components' fields and operations, and implements the behaviour behind
 * them: collider bounds, sound, particles, keyframe animation, torque, buttons and camera
 * conversions. Timed components read the clock of their object's owner: game time for particles
 * and animation, real time for sound. Play and Stop record flags and times that later queries
 * compare with that clock; sound also drives one output shared by all sources. An animator stores
 * its rest pose in Awake, picks a state in OnEnable and writes to its object in Update, so Awake
 * must run before anything is animated or rebound.
 */
#include "platform/components.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

// ---- SpriteDisplay, SpriteMask -------------------------------------------------------------

PAWLOUR_REGISTER(SpriteDisplay, c) {
    c.Field("sprite", &SpriteDisplay::sprite);
    c.Field("color", &SpriteDisplay::color);
    c.Field("sortingOrder", &SpriteDisplay::sortingOrder);
    c.Field("material", &SpriteDisplay::material);
    c.Field("flipX", &SpriteDisplay::flipX);
    // The names stand in the same order as the enumerators of MaskInteraction; keep the two lists
    // in step.
    c.Field("maskInteraction", &SpriteDisplay::maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
}

PAWLOUR_REGISTER(SpriteMask, c) { c.Field("sprite", &SpriteMask::sprite); }

// ---- BoxCollider -------------------------------------------------------------------------

PAWLOUR_REGISTER(BoxCollider, c) {
    c.Field("size", &BoxCollider::size);
    c.Field("offset", &BoxCollider::offset);
    c.Field("isTrigger", &BoxCollider::isTrigger);
}

// Transforms all eight corners, because under rotation any of them can be the outermost. A 2×2 box
// turned 45° about z reaches about 1.41 units from its centre in x and y, not 1.
BoxCollider::Bounds BoxCollider::WorldBounds() const {
    const Mat4& m = Object().LocalToWorld();
    const Vec3 h = size * 0.5f;
    // Starts inside out, so that the first corner replaces both ends.
    Bounds b{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs of x, y and z: i = 5 (binary 101) gives +x, -y,
        // +z.
        const Vec3 corner = offset + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const Vec3 w = Vec3(m * glm::vec4(corner, 1.f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

// ---- AudioSource -------------------------------------------------------------------------

PAWLOUR_REGISTER(AudioSource, c) {
    c.Field("clip", &AudioSource::clip);
    c.Field("loop", &AudioSource::loop);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("volume", &AudioSource::volume);
    c.Op("Play", &AudioSource::Play);
    c.Op("Stop", &AudioSource::Stop);
}

namespace {
AudioOutput* g_audioOutput = nullptr;
}  // namespace

// Keeps a bare pointer that every source uses, even in its destructor. Whoever installs an output
// must install nullptr before destroying it.
void AudioSource::SetOutput(AudioOutput* output) { g_audioOutput = output; }
AudioOutput* AudioSource::Output() { return g_audioOutput; }

// A source can die with its channel still playing (its runtime ends): the output must
// forget it before its memory goes.
AudioSource::~AudioSource() {
    if (g_audioOutput) g_audioOutput->Stop(*this);
}

// Play on load means each time the source becomes active and enabled: a disabled source
// stays silent, and a hidden object that is shown again plays again.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioListener::LevelOf(float sourceVolume, bool music) {
    const float group = music ? musicVolume : soundsVolume;
    // Each factor is clamped before multiplying, so an excess in one cannot make up for another: a
    // source at 2 with both levels at 0.5 gives 0.25, not 0.5.
    return std::clamp(sourceVolume, 0.f, 1.f) * std::clamp(volume, 0.f, 1.f) * std::clamp(group, 0.f, 1.f);
}

void AudioSource::Play() {
    playing_ = true;
    // Only the answer without an output uses this time; a repeated Play moves it, which restarts
    // the clip's length.
    startedAt_ = Object().Owner().Time().realtime;
    ++playCount_;
    // Stand-ins for missing scene objects and sources on hidden objects make no sound.
    if (g_audioOutput && IsActiveAndEnabled()) g_audioOutput->Play(*this);
}

void AudioSource::Stop() {
    // The play count stays as it is: it counts calls of Play and says nothing about whether sound
    // is still running.
    playing_ = false;
    if (g_audioOutput) g_audioOutput->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    // With an output the channel decides alone, so the clip's length and the loop flag matter only
    // below.
    if (g_audioOutput) return g_audioOutput->IsPlaying(*this);
    // Without an output, a looping source or one without a clip has no end to reach and plays
    // until Stop. Otherwise a 2-second clip started at 10 plays at 11.9 and has ended at 12.
    if (!clip || loop) return true;
    // Sound plays in real time: it does not slow down with the time scale.
    return Object().Owner().Time().realtime - startedAt_ < clip->length;
}

// ---- ParticleSystem ----------------------------------------------------------------------

PAWLOUR_REGISTER(ParticleSystem, c) {
    c.Field("sprite", &ParticleSystem::sprite);
    c.Field("rate", &ParticleSystem::rate);
    c.Field("burst", &ParticleSystem::burst);
    c.Field("duration", &ParticleSystem::duration);
    c.Field("looping", &ParticleSystem::looping);
    c.Field("lifetime", &ParticleSystem::lifetime);
    c.Field("speed", &ParticleSystem::speed);
    c.Field("direction", &ParticleSystem::direction);
    c.Field("spread", &ParticleSystem::spread);
    c.Field("gravity", &ParticleSystem::gravity);
    c.Field("startSize", &ParticleSystem::startSize);
    c.Field("endSize", &ParticleSystem::endSize);
    c.Field("startColor", &ParticleSystem::startColor);
    c.Field("endColor", &ParticleSystem::endColor);
    c.Field("shapeSize", &ParticleSystem::shapeSize);
    c.Field("playOnAwake", &ParticleSystem::playOnAwake);
    c.Field("sortingOrder", &ParticleSystem::sortingOrder);
    c.Op("Play", &ParticleSystem::Play);
    c.Op("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
    playing_ = true;
    playedAt_ = Object().Owner().Time().time;
    // A negative time means no stop since this Play, so a restart must clear the earlier one.
    stoppedAt_ = -1.0;
}

void ParticleSystem::Stop() {
    // Only the first Stop after a Play records its time. Hiding an object whose system was already
    // stopped therefore does not move the moment the emission ended.
    if (playing_) stoppedAt_ = Object().Owner().Time().time;
    playing_ = false;
}

bool ParticleSystem::IsPlaying() const {
    if (!playing_) return false;
    // Nothing clears playing_ when a single cycle runs out; the clock gives the answer. With
    // duration 1 and Play at 5, this is true at 5.9 and false at 6.
    return looping || Object().Owner().Time().time - playedAt_ < duration;
}

// ---- Animator ----------------------------------------------------------------------------

// An animator's keyframes in scene data, as a list of records: states of tracks of keys.
void Animator::Key::Describe(RecordBuilder<Key>& r) {
    r.Field("time", &Key::time).Field("value", &Key::value).NumberIsX().Positional();
}

namespace {
std::string KeysInTimeOrder(const Animator::Track& t) {
    // Sample and Length both rely on this order. Equal times pass, which allows a sudden step;
    // times 0, 2, 1 are reported as key 2, counted from 0.
    for (size_t k = 1; k < t.keys.size(); ++k)
        if (t.keys[k].time < t.keys[k - 1].time) return "key " + std::to_string(k) + ": keys must be in time order";
    return {};
}
}  // namespace

void Animator::Track::Describe(RecordBuilder<Track>& r) {
    // These names follow the order of the Property enumerators.
    r.Field("property", &Track::property, {"Position", "Rotation", "Scale", "ColorRGB", "Alpha"}).Required();
    r.Field("keys", &Track::keys).Required();
    r.Check(&KeysInTimeOrder);
}

void Animator::State::Describe(RecordBuilder<State>& r) {
    r.Field("name", &State::name).Required();
    r.Field("loop", &State::loop);
    r.Field("tracks", &State::tracks);
}

PAWLOUR_REGISTER(Animator, c) {
    c.Field("states", &Animator::states);
    c.Field("defaultState", &Animator::defaultState);
    c.Op("Rebind", &Animator::Rebind);
    c.Op("Play", &Animator::Play);
}

// The latest last key of all tracks, which relies on each track being in time order. Tracks ending
// at 1 and 2.5 give 2.5; a state without keys gives 0.
float Animator::State::Length() const {
    float length = 0.f;
    for (const Track& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    return length;
}

// Records the rest pose that Rebind returns to. Taken after a state had been applied, it would
// hold an animated pose instead.
void Animator::Awake() {
    GameObject& o = Object();
    default_.position = o.LocalPosition();
    default_.rotation = o.LocalEulerAngles();
    default_.scale = o.LocalScale();
    if (auto* s = o.Get<SpriteDisplay>()) default_.color = s->color;
}

void Animator::OnEnable() {
    // Only an animator without a state starts one, so an object hidden and shown again goes on
    // from where it was.
    if (current_ < 0) StartDefaultState();
}

// Chooses the state without applying it; the object changes at the next Update. An empty or
// unknown default name falls back to state 0, and without states current_ stays -1, which makes
// Update do nothing.
void Animator::StartDefaultState() {
    current_ = -1;
    time_ = 0.f;
    if (states.empty()) return;
    auto it = std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == defaultState; });
    current_ = it == states.end() ? 0 : static_cast<int>(it - states.begin());
}

// Looks through every state, not just the current one, since an earlier state may have moved the
// property. Tracks without keys do not count because Apply skips them.
bool Animator::Animates(Property p) const {
    for (const State& s : states)
        for (const Track& t : s.tracks)
            if (t.property == p && !t.keys.empty()) return true;
    return false;
}

// Only what the animator drives goes back: a tween may have moved an object whose
// animation only scales it.
void Animator::Rebind() {
    GameObject& o = Object();
    if (Animates(Property::Position)) o.SetLocalPosition(default_.position);
    if (Animates(Property::Rotation)) o.SetLocalEulerAngles(default_.rotation);
    if (Animates(Property::Scale)) o.SetLocalScale(default_.scale);
    if (auto* s = o.Get<SpriteDisplay>()) {
        // Colour and alpha are separate properties, so restoring one keeps the present value of
        // the other.
        if (Animates(Property::ColorRGB)) s->color = {default_.color.r, default_.color.g, default_.color.b, s->color.a};
        if (Animates(Property::Alpha)) s->color.a = default_.color.a;
    }
    StartDefaultState();
}

void Animator::Play(const std::string& state) {
    auto it = std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == state; });
    // An unknown name leaves the current state running, with its time unchanged.
    if (it == states.end()) {
        Log::Warning("animator on \"" + Object().Name() + "\" has no state \"" + state + "\"");
        return;
    }
    current_ = static_cast<int>(it - states.begin());
    time_ = 0.f;
    // Shows the state's start at once instead of leaving the old pose until the next Update.
    Apply();
}

const Animator::State* Animator::Current() const {
    // current_ is -1 or an index into `states`, so the list must not shrink while a state is
    // current.
    return current_ < 0 ? nullptr : &states[static_cast<size_t>(current_)];
}

void Animator::Update() {
    const State* s = Current();
    if (!s) return;
    time_ += Object().Owner().Time().deltaTime;
    const float length = s->Length();
    // The remainder carries the overshoot into the next round: length 2 and time 2.3 go on at 0.3.
    // A zero length is left out because fmod by zero gives NaN. A state that does not loop runs
    // past its end, where Sample holds the last value.
    if (s->loop && length > 0.f) time_ = std::fmod(time_, length);
    Apply();
}

namespace {
// Needs at least one key. Blends linearly between neighbours and holds the end values outside
// them: keys 10 at time 1 and 20 at time 3 give 12.5 at 1.5. Where two keys share a time, the
// first value shows at that time and the second just after it.
Vec3 Sample(const std::vector<Animator::Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return glm::mix(keys[i - 1].value, keys[i].value, u);
        }
    }
    return keys.back().value;
}
}  // namespace

void Animator::Apply() {
    const State* s = Current();
    if (!s) return;
    GameObject& o = Object();
    // Tracks are applied in list order, so of two tracks for one property the later wins.
    for (const Track& t : s->tracks) {
        if (t.keys.empty()) continue;
        const Vec3 v = Sample(t.keys, time_);
        switch (t.property) {
            case Property::Position: o.SetLocalPosition(v); break;
            // The angles are blended as plain numbers, not along the shorter turn: halfway from
            // 350 to 10 is 180.
            case Property::Rotation: o.SetLocalEulerAngles(v); break;
            case Property::Scale: o.SetLocalScale(v); break;
            case Property::ColorRGB:
                // Keeps the alpha, so a colour track and an alpha track can run together.
                if (auto* sd = o.Get<SpriteDisplay>()) sd->color = {v.x, v.y, v.z, sd->color.a};
                break;
            case Property::Alpha:
                if (auto* sd = o.Get<SpriteDisplay>()) sd->color.a = v.x;
                break;
        }
    }
}

// ---- Rigidbody2D -------------------------------------------------------------------------

PAWLOUR_REGISTER(Rigidbody2D, c) {
    c.Field("angularVelocity", &Rigidbody2D::angularVelocity);
    c.Field("angularDrag", &Rigidbody2D::angularDrag);
    c.Field("mass", &Rigidbody2D::mass);
    c.Field("inertia", &Rigidbody2D::inertia);
    c.Field("maxAngularVelocity", &Rigidbody2D::maxAngularVelocity);
}

// An impulse takes effect here: torque 10 with inertia 2 adds 5°/s. Forces only add up, so two
// calls of 3 leave 6 pending, not yet divided by the inertia. The speed bound is not applied in
// either case.
void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (mode == ForceMode::Impulse) {
        angularVelocity += torque / inertia;
    } else {
        pendingTorque_ += torque;
    }
}

// ---- SpriteButton, SpriteTextMesh --------------------------------------------------------

PAWLOUR_REGISTER(SpriteButton, c) {
    c.Field("target", &SpriteButton::target).Optional();  // null: this object
    c.Field("operation", &SpriteButton::operation).OperationOn("target", "ButtonNumber");
    c.Field("ButtonNumber", &SpriteButton::ButtonNumber);
}

void SpriteButton::Press() {
    // A button with no operation set ignores the press instead of sending an empty name.
    if (!IsActiveAndEnabled() || operation.empty()) return;
    GameObject& where = target ? *target : Object();
    if (ButtonNumber != 0) {
        where.SendMessage(operation, ButtonNumber);
    } else {
        where.SendMessage(operation);
    }
}

PAWLOUR_REGISTER(SpriteTextMesh, c) {
    c.Field("text", &SpriteTextMesh::text);
    c.Field("color", &SpriteTextMesh::color);
    c.Field("size", &SpriteTextMesh::size);
    c.Field("sortingOrder", &SpriteTextMesh::sortingOrder);
}

// ---- UI ----------------------------------------------------------------------------------

PAWLOUR_REGISTER(UIButton, c) { c.Field("interactable", &UIButton::interactable); }

void UIButton::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // Copy: a listener may add listeners.
    const auto listeners = listeners_;
    // A listener added during this click goes into the member list, not the copy, so it first runs
    // at the next click.
    for (auto& l : listeners) l();
}

PAWLOUR_REGISTER(UIText, c) {
    c.Field("text", &UIText::text);
    c.Field("color", &UIText::color);
    c.Field("size", &UIText::size);
    c.Field("sortingOrder", &UIText::sortingOrder);
}

PAWLOUR_REGISTER(UIRawImage, c) {
    c.Field("texture", &UIRawImage::texture);
    c.Field("size", &UIRawImage::size);
    c.Field("sortingOrder", &UIRawImage::sortingOrder);
}

// ---- Camera ------------------------------------------------------------------------------

PAWLOUR_REGISTER_PLAIN(OnScreenControl);

PAWLOUR_REGISTER(Camera, c) {
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("aspect", &Camera::aspect);
}

Vec3 Camera::ScreenToWorld(Vec3 screen, float width, float height) const {
    const Vec3 centre = Object().Position();
    const float unitsPerPixel = 2.f * orthographicSize / height;
    return {centre.x + (screen.x - width * 0.5f) * unitsPerPixel,
            centre.y + (height * 0.5f - screen.y) * unitsPerPixel, screen.z};
}

// Undoes ScreenToWorld when given the same width and height: (-8, 5) goes back to pixel (0, 0) in
// that example. orthographicSize must not be 0.
Vec3 Camera::WorldToScreen(Vec3 world, float width, float height) const {
    const Vec3 centre = Object().Position();
    const float pixelsPerUnit = height / (2.f * orthographicSize);
    return {width * 0.5f + (world.x - centre.x) * pixelsPerUnit,
            height * 0.5f - (world.y - centre.y) * pixelsPerUnit, world.z};
}

// The name comes first; if no such object exists, or it carries no camera, whatever camera the
// runtime finds serves instead.
Camera* Camera::Main() {
    Runtime& rt = Runtime::Current();
    if (GameObject* o = rt.Find("MainCamera"))
        if (auto* c = o->Get<Camera>()) return c;
    return rt.FindComponent<Camera>();
}

// ---- Lookups by name ----------------------------------------------------------------------

void PlaySound(std::string_view name) { FindOrStandIn(name).Need<AudioSource>().Play(); }
void StopSound(std::string_view name) { FindOrStandIn(name).Need<AudioSource>().Stop(); }
void PlayParticles(std::string_view name) { FindOrStandIn(name).Need<ParticleSystem>().Play(); }
void SwitchSprite(std::string_view name, bool on) { FindOrStandIn(name).Need<SpriteDisplay>().SetEnabled(on); }
float AlphaOf(GameObject& o) { return o.Need<SpriteDisplay>().color.a; }
// Replaces the whole colour, so an earlier tint is lost; assign color.a to keep it.
void SetWhiteAlpha(GameObject& o, float alpha) { o.Need<SpriteDisplay>().color = White(alpha); }

}  // namespace pawlour
