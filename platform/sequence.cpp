#include "platform/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pawlour {

void Sequence::promise_type::unhandled_exception() {
    // Game operations throw nothing; an exception here is a programming fault.
    Log::Warning("a timed sequence threw; ending the game");
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Sequence::Handle h) const {
    h.promise().wake = {WakeCondition::Kind::Scaled, Runtime::Current().Time().time + seconds, 0, false, {}};
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
    h.promise().wake = {WakeCondition::Kind::Realtime, Runtime::Current().Time().realtime + seconds, 0, false, {}};
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().wake = {WakeCondition::Kind::NextFrame, 0.0, Runtime::Current().Time().frameCount, false, {}};
}

void EndOfFrame::await_suspend(Sequence::Handle h) const {
    Runtime& rt = Runtime::Current();
    h.promise().wake = {WakeCondition::Kind::EndOfFrame, 0.0, rt.Time().frameCount, rt.Sequences().InEndPhase(), {}};
}

void WaitForCondition(Sequence::Handle h, std::function<bool()> test) {
    h.promise().wake = {WakeCondition::Kind::Until, 0.0, 0, false, std::move(test)};
}

// ---- SequenceRunner --------------------------------------------------------------------
//
// Entries are kept in start order and resumed by index, so a sequence started or stopped
// from inside another one never disturbs the loop: new entries wait for the next pass and
// stopped ones are only marked, then destroyed once they are not running and the pass is
// over. A sequence is never destroyed while its own code is on the stack.

namespace {
// Waits compare with a small tolerance: frame times summed in double drift by far less.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

SequenceRunner::~SequenceRunner() { StopAll(); }

void SequenceRunner::Start(Component& owner, Sequence seq, std::string_view name) {
    auto entry = std::make_unique<Entry>();
    entry->handle = seq.Release();
    if (!entry->handle) return;
    entry->owner = &owner;
    entry->name = std::string(name);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);
    if (depth_ == 0) Compact();
}

void SequenceRunner::Resume(Entry& e) {
    if (e.cancelled || !e.handle || e.handle.done()) return;
    e.running = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    if (e.handle.done() || e.cancelled) Finish(e);
}

void SequenceRunner::Finish(Entry& e) {
    e.cancelled = true;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void SequenceRunner::ResumeDue(double time, double realtime, long long frame) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || !e.handle) continue;
        const WakeCondition& w = e.handle.promise().wake;
        bool due = false;
        switch (w.kind) {
            case WakeCondition::Kind::Scaled: due = time + kTimeEpsilon >= w.until; break;
            case WakeCondition::Kind::Realtime: due = realtime + kTimeEpsilon >= w.until; break;
            case WakeCondition::Kind::NextFrame: due = frame > w.frame; break;
            case WakeCondition::Kind::EndOfFrame: due = false; break;
            case WakeCondition::Kind::Until:
                // The test may end this very sequence (hide its owner, stop it): the frame,
                // which holds the test, must outlive the call.
                e.running = true;
                due = !w.test || w.test();
                e.running = false;
                if (e.cancelled) {
                    Finish(e);
                    continue;
                }
                break;
        }
        if (due) Resume(e);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void SequenceRunner::ResumeEndOfFrame(long long frame) {
    ++depth_;
    endPhase_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || !e.handle) continue;
        const WakeCondition& w = e.handle.promise().wake;
        // A wait asked for during this very phase means the end of the next frame.
        if (w.kind == WakeCondition::Kind::EndOfFrame && !(w.askedAtEnd && w.frame == frame)) Resume(e);
    }
    endPhase_ = false;
    --depth_;
    if (depth_ == 0) Compact();
}

void SequenceRunner::Stop(const Component& owner, std::string_view name, bool byName) {
    for (auto& e : entries_)
        if (e->owner == &owner && (!byName || e->name == name)) Finish(*e);
    if (depth_ == 0) Compact();
}

void SequenceRunner::StopObject(const GameObject& object) {
    for (auto& e : entries_)
        if (&e->owner->Object() == &object) Finish(*e);
    if (depth_ == 0) Compact();
}

void SequenceRunner::StopRemovedObjects() {
    for (auto& e : entries_)
        if (e->owner->Object().IsRemoved()) Finish(*e);
    if (depth_ == 0) Compact();
}

void SequenceRunner::StopAll() {
    for (auto& e : entries_) Finish(*e);
    if (depth_ == 0) Compact();
}

int SequenceRunner::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->cancelled && e->handle; }));
}

void SequenceRunner::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->cancelled && !e->running && !e->handle; });
}

}  // namespace pawlour
