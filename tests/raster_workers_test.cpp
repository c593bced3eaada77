// Rasterizing on worker threads: what a frame waits for goes first, a wait ends at its
// deadline, each raster is handed over once, and work no longer expected is let go.
#include "app/raster_workers.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pawlour {
namespace {

using namespace std::chrono_literals;

// A job held at a gate until the test opens it; it records the keys in the order made.
class GatedJob {
public:
    Raster operator()(const PictureKey& key) {
        std::unique_lock lock(mutex_);
        started_.push_back(key.path);
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        made_.push_back(key.path);
        return {SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888), "", true};
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void WaitStarted(size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= n; });
    }
    std::vector<std::string> Made() {
        std::lock_guard lock(mutex_);
        return made_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> started_, made_;
};

PictureKey Key(const char* name) { return {name, 10, 10}; }

class RasterWorkersTest : public ::testing::Test {
protected:
    ~RasterWorkersTest() override { job.Open(); }  // no worker stays held at the gate
    // Takes `name`'s raster, waiting as long as it takes; true when there was one.
    bool Take(const char* name) {
        std::optional<Raster> r = workers.TakeBy(Key(name), RasterWorkers::Clock::time_point::max());
        if (r) SDL_FreeSurface(r->surface);
        return r.has_value();
    }

    GatedJob job;
    // One thread, so the order of the work shows.
    RasterWorkers workers{[this](const PictureKey& k) { return job(k); }, 1};
};

TEST_F(RasterWorkersTest, WhatAFrameWaitsForIsMadeBeforeWhatWasAskedAhead) {
    workers.Ask(Key("ahead1"), false);
    job.WaitStarted(1);  // the one worker is busy with it
    workers.Ask(Key("ahead2"), false);
    workers.Ask(Key("ahead3"), false);
    workers.Ask(Key("now"), true);
    workers.Ask(Key("ahead3"), true);  // a frame needs it now too
    job.Open();
    for (const char* name : {"ahead1", "ahead2", "ahead3", "now"}) EXPECT_TRUE(Take(name)) << name;
    EXPECT_EQ(job.Made(), (std::vector<std::string>{"ahead1", "now", "ahead3", "ahead2"}));
}

TEST_F(RasterWorkersTest, AWaitEndsAtItsDeadlineAndARasterIsHandedOverOnce) {
    EXPECT_FALSE(workers.TakeBy(Key("never asked"), RasterWorkers::Clock::time_point::max()));
    workers.Ask(Key("slow"), true);
    const auto start = RasterWorkers::Clock::now();
    EXPECT_FALSE(workers.TakeBy(Key("slow"), start + 20ms));
    EXPECT_GE(RasterWorkers::Clock::now() - start, 20ms);
    EXPECT_TRUE(workers.Asked(Key("slow")));
    job.Open();
    EXPECT_TRUE(Take("slow"));
    EXPECT_FALSE(workers.Asked(Key("slow")));
    EXPECT_FALSE(Take("slow"));
}

TEST_F(RasterWorkersTest, WorkNoLongerExpectedIsLetGoUnlessAFrameWaitsForIt) {
    workers.Ask(Key("making"), false);
    job.WaitStarted(1);
    workers.Ask(Key("queued"), false);
    workers.Ask(Key("kept"), false);
    workers.Ask(Key("needed"), true);
    workers.KeepOnly({Key("kept")});
    EXPECT_FALSE(workers.Asked(Key("making")));
    EXPECT_FALSE(workers.Asked(Key("queued")));
    EXPECT_TRUE(workers.Asked(Key("kept")));
    EXPECT_TRUE(workers.Asked(Key("needed")));
    job.Open();
    EXPECT_TRUE(Take("needed"));
    EXPECT_TRUE(Take("kept"));
    EXPECT_FALSE(Take("making"));  // freed as it finished
    EXPECT_EQ(job.Made(), (std::vector<std::string>{"making", "needed", "kept"}));
}

// Art made ahead is uploaded between frames: only finished work asked for ahead comes out
// unasked, never what a frame waits for nor what is left for a frame to take.
TEST_F(RasterWorkersTest, OnlyFinishedWorkAskedAheadIsHandedOverUnasked) {
    job.Open();
    workers.Ask(Key("now"), true);
    workers.Ask(Key("left"), false);
    workers.Ask(Key("ahead"), false);
    const std::set<PictureKey> left = {Key("left")};
    std::optional<std::pair<PictureKey, Raster>> got;
    for (int i = 0; i < 10'000 && !got; ++i) {
        got = workers.TakeFinishedAhead(left);
        if (!got) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first.path, "ahead");
    SDL_FreeSurface(got->second.surface);
    EXPECT_FALSE(workers.TakeFinishedAhead(left));
    EXPECT_TRUE(Take("now"));
    EXPECT_TRUE(Take("left"));
}

}  // namespace
}  // namespace pawlour
