#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/components.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pawlour {

// ---- Easing ------------------------------------------------------------------------------

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Penner's elastic curves with period 0.3 (0.45 for in-out) and amplitude 1.
float InElastic(float t, float p = 0.3f) {
    const float s = p / 4.f;
    return -std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.f - s) * 2.f * kPi / p);
}
float OutElastic(float t, float p = 0.3f) {
    const float s = p / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}

constexpr float kBack = 1.70158f;
}  // namespace

const std::vector<std::string>& EaseNames() {
    static const std::vector<std::string> names = {
        "linear", "spring",
        "easeInQuad", "easeOutQuad", "easeInOutQuad",
        "easeInCubic", "easeOutCubic", "easeInOutCubic",
        "easeInQuart", "easeOutQuart", "easeInOutQuart",
        "easeInQuint", "easeOutQuint", "easeInOutQuint",
        "easeInSine", "easeOutSine", "easeInOutSine",
        "easeInExpo", "easeOutExpo", "easeInOutExpo",
        "easeInCirc", "easeOutCirc", "easeInOutCirc",
        "easeInBounce", "easeOutBounce", "easeInOutBounce",
        "easeInBack", "easeOutBack", "easeInOutBack",
        "easeInElastic", "easeOutElastic", "easeInOutElastic",
    };
    return names;
}

std::optional<Ease> EaseByName(std::string_view name) {
    const auto& names = EaseNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

const std::vector<std::string>& LoopTypeNames() {
    static const std::vector<std::string> names = {"none", "loop", "pingPong"};
    return names;
}

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a leg lands on its end values.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::linear: return t;
        case Ease::spring:
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t) *
                   (1.f + 1.2f * (1.f - t));
        case Ease::easeInQuad: return t * t;
        case Ease::easeOutQuad: return t * (2.f - t);
        case Ease::easeInOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::easeInCubic: return t * t * t;
        case Ease::easeOutCubic: { const float u = t - 1.f; return u * u * u + 1.f; }
        case Ease::easeInOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 2.f * t - 2.f;
            return 0.5f * u * u * u + 1.f;
        }
        case Ease::easeInQuart: return t * t * t * t;
        case Ease::easeOutQuart: { const float u = t - 1.f; return 1.f - u * u * u * u; }
        case Ease::easeInOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            const float u = t - 1.f;
            return 1.f - 8.f * u * u * u * u;
        }
        case Ease::easeInQuint: return t * t * t * t * t;
        case Ease::easeOutQuint: { const float u = t - 1.f; return 1.f + u * u * u * u * u; }
        case Ease::easeInOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            const float u = t - 1.f;
            return 1.f + 16.f * u * u * u * u * u;
        }
        case Ease::easeInSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::easeOutSine: return std::sin(t * kPi / 2.f);
        case Ease::easeInOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::easeInExpo: return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::easeOutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::easeInOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::easeInCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::easeOutCirc: { const float u = t - 1.f; return std::sqrt(1.f - u * u); }
        case Ease::easeInOutCirc: {
            if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
            const float u = 2.f * t - 2.f;
            return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
        }
        case Ease::easeInBounce: return InBounce(t);
        case Ease::easeOutBounce: return OutBounce(t);
        case Ease::easeInOutBounce:
            return t < 0.5f ? 0.5f * InBounce(2.f * t) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
        case Ease::easeInBack: return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::easeOutBack: { const float u = t - 1.f; return u * u * ((kBack + 1.f) * u + kBack) + 1.f; }
        case Ease::easeInOutBack: {
            constexpr float s = kBack * 1.525f;
            const float u = 2.f * t;
            if (u < 1.f) return 0.5f * u * u * ((s + 1.f) * u - s);
            const float v = u - 2.f;
            return 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f);
        }
        case Ease::easeInElastic: return InElastic(t);
        case Ease::easeOutElastic: return OutElastic(t);
        case Ease::easeInOutElastic: {
            constexpr float p = 0.45f;
            const float u = 2.f * t;
            if (u < 1.f) return 0.5f * InElastic(u, p);
            return 0.5f * OutElastic(u - 1.f, p) + 0.5f;
        }
    }
    return t;
}

TweenSpec At(Vec3 p, TweenSpec rest) {
    rest.x = p.x;
    rest.y = p.y;
    rest.z = p.z;
    return rest;
}

// ---- Requests ----------------------------------------------------------------------------

namespace Tween {
using Kind = TweenEngine::Kind;
void MoveTo(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Move, false, request); }
void MoveFrom(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Move, true, request); }
void RotateTo(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Rotate, false, request); }
void RotateFrom(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Rotate, true, request); }
void ScaleTo(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Scale, false, request); }
void ScaleFrom(GameObject& o, TweenSpec request) { o.Owner().Tweens().Curve(o, Kind::Scale, true, request); }
void Pause(GameObject& o) { o.Owner().Tweens().Pause(o, true); }
void Resume(GameObject& o) { o.Owner().Tweens().Pause(o, false); }
void Stop(GameObject& o) { o.Owner().Tweens().StopCurves(o); }
void Remove(GameObject& o) { o.Owner().Tweens().StopCurves(o); }
int Count(const GameObject& o) { return o.Owner().Tweens().CurveCount(o); }
void Jump(GameObject& o, Vec3 end, float power, int jumps, float duration, bool local, bool snapping) {
    o.Owner().Tweens().Jump(o, end, power, jumps, duration, local, snapping);
}
void LocalMove(GameObject& o, Vec3 end, float duration) { o.Owner().Tweens().LocalMove(o, end, duration); }
void Fade(SpriteDisplay& s, float alpha, float duration) { s.Object().Owner().Tweens().Fade(s, alpha, duration); }
void PunchRotation(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity) {
    o.Owner().Tweens().PunchRotation(o, punch, duration, vibrato, elasticity);
}
}  // namespace Tween

namespace {
// Legs end when their time is reached within this margin, so that frames of 1/60 s summed
// land a 1 s leg in the 60th frame and not the 61st.
constexpr double kEpsilon = 1e-5;

// How many tweens ahead Advance asks for a tween's object.
constexpr size_t kPrefetchAhead = 16;

Vec3 Read(const GameObject& o, TweenEngine::Kind kind, bool local) {
    switch (kind) {
        case TweenEngine::Kind::Move: return local ? o.LocalPosition() : o.Position();
        case TweenEngine::Kind::Rotate: return local ? o.LocalEulerAngles() : o.EulerAngles();
        case TweenEngine::Kind::Scale: return o.LocalScale();  // scale is always the object's own
    }
    return {};
}

void Write(GameObject& o, TweenEngine::Kind kind, bool local, Vec3 v) {
    switch (kind) {
        case TweenEngine::Kind::Move: local ? o.SetLocalPosition(v) : o.SetPosition(v); break;
        case TweenEngine::Kind::Rotate: local ? o.SetLocalEulerAngles(v) : o.SetEulerAngles(v); break;
        case TweenEngine::Kind::Scale: o.SetLocalScale(v); break;
    }
}

/// `base` with the coordinates named in `named` taken from `values`.
Vec3 Merge(Vec3 base, Vec3 values, uint8_t named) {
    for (int i = 0; i < 3; ++i)
        if (named & (1u << i)) base[i] = values[i];
    return base;
}

// Exact at both ends (a * 0 + b * 1 == b), unlike a + (b - a) * e.
Vec3 Lerp(Vec3 a, Vec3 b, float e) { return a * (1.f - e) + b * e; }

// Grows by a quarter rather than doubling: a scene full of bobbing decorations holds less
// spare room, for a few more reallocations (at requests, never in a frame).
template <class T>
void MakeRoom(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(v.size() + v.size() / 4 + 16);
}
}  // namespace

int16_t TweenEngine::Intern(const std::string& op) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == op) return static_cast<int16_t>(i);
    names_.push_back(op);
    return static_cast<int16_t>(names_.size() - 1);
}

bool TweenEngine::Identical(const CurveTween& a, const CurveRequest& ar, const CurveTween& b,
                            const CurveRequest& br) {
    return ar.from == br.from && a.named == b.named && ar.requested == br.requested && a.local == b.local &&
           ar.bySpeed == br.bySpeed && ar.timeOrSpeed == br.timeOrSpeed && ar.delay == br.delay &&
           a.ease == b.ease && a.loop == b.loop && ar.onComplete == br.onComplete && ar.target == br.target;
}

void TweenEngine::Curve(GameObject& o, Kind kind, bool from, const TweenSpec& request) {
    if (o.IsRemoved()) return;  // removed objects and stand-ins never move
    CurveTween c{};
    CurveRequest r{};
    c.object = &o;
    r.target = request.onCompleteTarget ? request.onCompleteTarget : &o;
    c.kind = kind;
    c.named = static_cast<uint8_t>((request.x ? 1 : 0) | (request.y ? 2 : 0) | (request.z ? 4 : 0));
    r.requested = {request.x.value_or(0.f), request.y.value_or(0.f), request.z.value_or(0.f)};
    r.bySpeed = request.speed.has_value();
    r.timeOrSpeed = r.bySpeed ? *request.speed : std::max(request.time, 0.f);
    r.delay = std::max(request.delay, 0.f);
    c.ease = static_cast<uint8_t>(request.ease);
    c.loop = static_cast<uint8_t>(request.loop) & 3u;
    c.local = request.local;
    r.from = from;
    r.onComplete = request.onComplete.empty() ? int16_t{-1} : Intern(request.onComplete);
    c.legStart = now_;

    int& slot = o.tweenSlots_.curve[static_cast<int>(kind)];
    if (slot >= 0 && !curves_[static_cast<size_t>(slot)].dead) {
        const auto running = static_cast<size_t>(slot);
        if (Identical(curves_[running], requests_[running], c, r)) return;
        curves_[running].dead = true;
        anyDead_ = true;
    }
    if (from) {
        // Set at once, before any delay; the way back ends on the values it had.
        const Vec3 current = Read(o, kind, c.local);
        c.start = Merge(current, r.requested, c.named);
        c.end = current;
        Write(o, kind, c.local, c.start);
    }
    if (r.delay == 0.f) Begin(c, r);
    MakeRoom(curves_);
    MakeRoom(requests_);
    curves_.push_back(c);
    requests_.push_back(r);
    slot = static_cast<int>(curves_.size() - 1);
}

// A "to" tween reads its start here; both kinds learn their leg time.
void TweenEngine::Begin(CurveTween& c, const CurveRequest& r) {
    if (!r.from) {
        const Vec3 current = Read(*c.object, c.kind, c.local);
        c.start = current;
        c.end = Merge(current, r.requested, c.named);
        if (c.kind == Kind::Rotate) {
            for (int i = 0; i < 3; ++i) {
                if (!(c.named & (1u << i))) continue;
                c.start[i] = WrapDegrees(current[i]);
                const float d = c.end[i] - c.start[i];
                if (d < -180.f) c.end[i] += 360.f;
                else if (d > 180.f) c.end[i] -= 360.f;
            }
        }
    }
    if (!r.bySpeed) {
        c.legTime = r.timeOrSpeed;
    } else if (r.timeOrSpeed > 0.f) {
        c.legTime = glm::length(c.end - c.start) / r.timeOrSpeed;
    } else {
        c.legTime = std::numeric_limits<float>::infinity();
    }
    c.began = true;
}

void TweenEngine::Pause(GameObject& o, bool paused) {
    for (int slot : o.tweenSlots_.curve)
        if (slot >= 0) curves_[static_cast<size_t>(slot)].paused = paused;
}

void TweenEngine::StopCurves(GameObject& o) {
    for (int slot : o.tweenSlots_.curve) {
        if (slot < 0) continue;
        CurveTween& c = curves_[static_cast<size_t>(slot)];
        if (!c.dead) {
            c.dead = true;
            anyDead_ = true;
        }
    }
}

int TweenEngine::CurveCount(const GameObject& o) const {
    int n = 0;
    for (int slot : o.tweenSlots_.curve)
        if (slot >= 0 && !curves_[static_cast<size_t>(slot)].dead) ++n;
    return n;
}

// Starts a simple tween with what every kind has; the caller sets the rest on the result.
TweenEngine::SimpleTween& TweenEngine::AddSimple(SimpleTween::Kind kind, GameObject& o, Vec3 from, Vec3 to,
                                                 float duration) {
    MakeRoom(simples_);
    SimpleTween& s = simples_.emplace_back();
    s.kind = kind;
    s.object = &o;
    s.startTime = now_;
    s.from = from;
    s.to = to;
    s.duration = std::max(duration, 0.f);
    return s;
}

void TweenEngine::Jump(GameObject& o, Vec3 end, float power, int jumps, float duration, bool local, bool snapping) {
    if (o.IsRemoved()) return;
    SimpleTween& s =
        AddSimple(SimpleTween::Kind::Jump, o, local ? o.LocalPosition() : o.Position(), end, duration);
    s.power = power;
    s.count = std::max(jumps, 1);
    s.local = local;
    s.snapping = snapping;
}

void TweenEngine::LocalMove(GameObject& o, Vec3 end, float duration) {
    if (o.IsRemoved()) return;
    AddSimple(SimpleTween::Kind::LocalMove, o, o.LocalPosition(), end, duration);
}

void TweenEngine::Fade(SpriteDisplay& sprite, float alpha, float duration) {
    if (sprite.IsRemoved() || sprite.Object().IsRemoved()) return;
    SimpleTween& s = AddSimple(SimpleTween::Kind::Fade, sprite.Object(), Vec3(sprite.color.a, 0.f, 0.f),
                               Vec3(alpha, 0.f, 0.f), duration);
    s.sprite = &sprite;
}

void TweenEngine::PunchRotation(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (o.IsRemoved()) return;
    SimpleTween& s = AddSimple(SimpleTween::Kind::Punch, o, o.LocalEulerAngles(), punch, duration);
    s.power = std::clamp(elasticity, 0.f, 1.f);
    s.count = std::max(vibrato, 1);
}

// ---- The frame -----------------------------------------------------------------------------

void TweenEngine::Advance(float dt) {
    now_ += dt;
    advancing_ = true;
    // Index loops over the counts at the start: tweens requested by completions join in
    // the next frame, and a completion may grow the arrays under us.
    const size_t curves = curves_.size();
    for (size_t i = 0; i < curves; ++i) {
        // Each tween reads and writes its object, which lies elsewhere in memory: ask for
        // the object a few tweens ahead, so that a scene of thousands of tweens does not
        // wait on memory once per tween.
        if (i + kPrefetchAhead < curves) __builtin_prefetch(curves_[i + kPrefetchAhead].object, 1);
        StepCurve(i, dt);
    }
    const size_t simples = simples_.size();
    for (size_t i = 0; i < simples; ++i) StepSimple(simples_[i], dt);
    advancing_ = false;
    if (anyDead_) Compact();
}

void TweenEngine::StepCurve(size_t i, float dt) {
    CurveTween& c = curves_[i];
    if (c.dead) return;
    if (c.paused || !c.object->ActiveInHierarchy()) {
        c.legStart += dt;  // its clock stands still
        return;
    }
    if (!c.began) {
        const CurveRequest& r = requests_[i];
        if (now_ - c.legStart + kEpsilon < r.delay) return;
        c.legStart += r.delay;
        Begin(c, r);
    }
    const double elapsed = now_ - c.legStart;
    const bool ended = elapsed + kEpsilon >= c.legTime;
    const float t = ended ? 1.f : static_cast<float>(elapsed / c.legTime);
    Apply(c, Evaluate(static_cast<Ease>(c.ease), t));
    if (ended) EndLeg(i);
}

void TweenEngine::Apply(const CurveTween& c, float eased) {
    const Vec3& from = c.backward ? c.end : c.start;
    const Vec3& to = c.backward ? c.start : c.end;
    GameObject& o = *c.object;
    // The common case, a root's whole position: its world position is its local one, so the
    // values go straight into the object, without the round trips of Write and SetPosition.
    if (c.kind == Kind::Move && c.named == 7 && !o.Parent()) {
        o.SetLocalPosition(Lerp(from, to, eased));
        return;
    }
    const Vec3 v = Lerp(from, to, eased);
    Write(o, c.kind, c.local, c.named == 7 ? v : Merge(Read(o, c.kind, c.local), v, c.named));
}

void TweenEngine::EndLeg(size_t i) {
    CurveTween& c = curves_[i];
    const int16_t op = requests_[i].onComplete;
    GameObject* target = requests_[i].target;
    if (static_cast<LoopType>(c.loop) == LoopType::none) {
        c.dead = true;
        anyDead_ = true;
    } else {
        if (static_cast<LoopType>(c.loop) == LoopType::pingPong) c.backward = !c.backward;
        // The next leg starts where this one should have ended; a tween owing more than a
        // whole leg (legs of no length) starts afresh instead of ending legs in a row.
        double next = c.legStart + c.legTime;
        if (now_ - next >= c.legTime) next = now_;
        c.legStart = next;
    }
    // Last: the completion may request tweens and move curves_ (c is not used after).
    if (op >= 0 && !target->IsRemoved()) target->SendMessage(names_[static_cast<size_t>(op)]);
}

void TweenEngine::StepSimple(SimpleTween& s, float dt) {
    if (s.dead) return;
    if (!s.object->ActiveInHierarchy()) {
        s.startTime += dt;
        return;
    }
    if (s.kind == SimpleTween::Kind::Fade && s.sprite->IsRemoved()) {
        s.dead = true;
        anyDead_ = true;
        return;
    }
    const double elapsed = now_ - s.startTime;
    const bool ended = elapsed + kEpsilon >= s.duration;
    const float t = ended ? 1.f : static_cast<float>(elapsed / s.duration);
    GameObject& o = *s.object;
    switch (s.kind) {
        case SimpleTween::Kind::Jump: {
            const float p = Evaluate(Ease::easeOutQuad, t);
            Vec3 v = Lerp(s.from, s.to, p);
            // Each hop is a parabola of height `power` over an equal share of the way.
            const float hops = p * static_cast<float>(s.count);
            const float u = hops - std::floor(hops);
            v.y += s.power * 4.f * u * (1.f - u);
            if (ended) v = s.to;
            if (s.snapping) v = glm::round(v);
            s.local ? o.SetLocalPosition(v) : o.SetPosition(v);
            break;
        }
        case SimpleTween::Kind::LocalMove:
            o.SetLocalPosition(Lerp(s.from, s.to, Evaluate(Ease::easeOutQuad, t)));
            break;
        case SimpleTween::Kind::Fade:
            s.sprite->color.a = Lerp(s.from, s.to, Evaluate(Ease::easeOutQuad, t)).x;
            break;
        case SimpleTween::Kind::Punch: {
            // `count` oscillations whose size shrinks to nothing at the end; the swings past
            // the rest angles on the way back are `power` (the elasticity) times as large.
            float wave = std::sin(2.f * kPi * static_cast<float>(s.count) * t);
            if (wave < 0.f) wave *= s.power;
            o.SetLocalEulerAngles(ended ? s.from : s.from + s.to * ((1.f - t) * wave));
            break;
        }
    }
    if (ended) {
        s.dead = true;
        anyDead_ = true;
    }
}

// ---- Ending tweens -------------------------------------------------------------------------

void TweenEngine::RemoveObject(const GameObject& object) {
    for (int slot : object.tweenSlots_.curve) {
        if (slot < 0) continue;
        CurveTween& c = curves_[static_cast<size_t>(slot)];
        if (!c.dead) {
            c.dead = true;
            anyDead_ = true;
        }
    }
    // Simple tweens are few and short-lived: a look through all of them is cheap.
    for (SimpleTween& s : simples_) {
        if (s.object == &object && !s.dead) {
            s.dead = true;
            anyDead_ = true;
        }
    }
}

void TweenEngine::Clear() {
    for (CurveTween& c : curves_) c.dead = true;
    for (SimpleTween& s : simples_) s.dead = true;
    anyDead_ = true;
    if (!advancing_) Compact();
}

// Drops ended tweens in place, keeping request order, and points each object's index at
// the new places.
void TweenEngine::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < curves_.size(); ++i) {
        CurveTween& c = curves_[i];
        int& slot = c.object->tweenSlots_.curve[static_cast<int>(c.kind)];
        if (c.dead) {
            if (slot == static_cast<int>(i)) slot = -1;
            continue;
        }
        slot = static_cast<int>(kept);
        if (kept != i) {
            curves_[kept] = c;
            requests_[kept] = requests_[i];
        }
        ++kept;
    }
    curves_.resize(kept);
    requests_.resize(kept);
    kept = 0;
    for (size_t i = 0; i < simples_.size(); ++i) {
        if (simples_[i].dead) continue;
        if (kept != i) simples_[kept] = simples_[i];
        ++kept;
    }
    simples_.resize(kept);
    anyDead_ = false;
}

int TweenEngine::CurveCount() const {
    return static_cast<int>(std::count_if(curves_.begin(), curves_.end(), [](const CurveTween& c) { return !c.dead; }));
}

int TweenEngine::SimpleCount() const {
    return static_cast<int>(std::count_if(simples_.begin(), simples_.end(), [](const SimpleTween& s) { return !s.dead; }));
}

size_t TweenEngine::BytesHeld() const {
    // The arrays' capacity, the interned names, and the index each object keeps.
    size_t bytes = curves_.capacity() * sizeof(CurveTween) + requests_.capacity() * sizeof(CurveRequest) +
                   simples_.capacity() * sizeof(SimpleTween);
    for (const std::string& n : names_) bytes += sizeof(std::string) + (n.capacity() > 15 ? n.capacity() : 0);
    // Every object carries its index whether it tweens or not; count it once per curve tween,
    // which over-counts objects with several.
    bytes += static_cast<size_t>(CurveCount()) * sizeof(GameObject::TweenSlots);
    return bytes;
}

}  // namespace pawlour
