// Timed sequences: operations that run in steps and wait between them, as C++20 coroutines.
//
//     Sequence Door::Open() {
//         Log::Info("opening");
//         co_await Wait(1.f);          // one second of scaled game time
//         co_await WaitRealtime(0.5f); // half a second of real time
//         co_await NextFrame();
//         co_await EndOfFrame();
//         co_await WaitUntil([this] { return ready; });
//     }
//
// A sequence is started on an owning component (Component::StartSequence). It runs at once
// up to its first wait and is then resumed by the runtime's frame loop: scaled and real-time
// waits and conditions in the sequences phase, end-of-frame waits after the tweens. It ends
// when its owner or the owner's object is removed, when the object is deactivated, when the
// scene unloads, or when it is stopped by name: its coroutine frame is destroyed and no step
// runs after that. A sequence that ends itself that way finishes the step it is in.
//
// Waits compare against the frame's game time: Wait(s) resumes in the first frame whose
// scaled time has reached the start time plus s. A condition is tested once per frame.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pawlour {

class Component;
class GameObject;

/// What a suspended sequence waits for.
struct WakeCondition {
    enum class Kind { Scaled, Realtime, NextFrame, EndOfFrame, Until } kind = Kind::NextFrame;
    double until = 0.0;          ///< time to reach, for the two timed kinds
    long long frame = 0;         ///< the frame it was asked in, for NextFrame and EndOfFrame
    bool askedAtEnd = false;     ///< EndOfFrame asked during the end-of-frame phase itself
    std::function<bool()> test;  ///< the condition, for Until
};

class Sequence {
public:
    struct promise_type {
        WakeCondition wake;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine over to the caller (the sequence runner).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Base of every wait: suspends and records the wake condition in the promise.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
struct Wait : WaitBase {
    explicit Wait(float seconds) : seconds(seconds) {}
    void await_suspend(Sequence::Handle h) const;
    float seconds;
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitRealtime : WaitBase {
    explicit WaitRealtime(float seconds) : seconds(seconds) {}
    void await_suspend(Sequence::Handle h) const;
    float seconds;
};

/// Resumes in the next frame's sequences phase.
struct NextFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const;
};

/// Resumes at the end of the current frame, after the tweens.
struct EndOfFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const;
};

/// Records a condition wait in the promise (see WaitUntil).
void WaitForCondition(Sequence::Handle h, std::function<bool()> test);

/// Resumes in the first frame in which `test` returns true, tested once per frame.
///
/// The condition may capture only what is trivially destructible (`this`, pointers, plain
/// values): GCC 12 destroys the temporaries of a `co_await` expression twice when the
/// sequence is ended while it waits there, which frees a captured string or vector twice.
/// The assertion below turns that into a compile error.
template <class F>
struct WaitUntil : WaitBase {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a WaitUntil condition may capture only pointers and plain values");
    explicit WaitUntil(F test) : test(test) {}
    void await_suspend(Sequence::Handle h) const { WaitForCondition(h, test); }
    F test;
};

/// Runs the sequences of the game. Owned by the Runtime.
class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    /// Runs `seq` on `owner` to its first wait and keeps it when it waits.
    void Start(Component& owner, Sequence seq, std::string_view name);
    /// Resumes the sequences whose scaled, real-time, next-frame or condition wait is over.
    void ResumeDue(double time, double realtime, long long frame);
    /// Resumes the sequences that wait for the end of frame `frame`.
    void ResumeEndOfFrame(long long frame);
    /// True while the end-of-frame waits are being resumed.
    [[nodiscard]] bool InEndPhase() const { return endPhase_; }
    /// Ends the sequences of `owner` (all of them, or those started under `name`).
    void Stop(const Component& owner, std::string_view name = {}, bool byName = false);
    /// Ends the sequences whose owner sits on `object`.
    void StopObject(const GameObject& object);
    /// Ends the sequences whose owner sits on a removed object (one sweep for a whole scene).
    void StopRemovedObjects();
    /// Ends every sequence.
    void StopAll();
    /// How many sequences are waiting.
    [[nodiscard]] int Count() const;

private:
    struct Entry {
        Sequence::Handle handle;
        const Component* owner = nullptr;
        std::string name;
        bool running = false;    ///< inside resume right now
        bool cancelled = false;  ///< end it when it next suspends
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;  ///< in start order
    int depth_ = 0;                                ///< nested resumes in progress
    bool endPhase_ = false;                        ///< inside ResumeEndOfFrame
};

}  // namespace pawlour
