/*
 * Drives the scheduler by hand, without a window, and records the order of calls as letters in a
 * string. One update runs the objects by priority, then the timers, then the functions posted to
 * the main thread.
 */
#include "engine/base/Scheduler.h"

#include <gmock/gmock.h>

#include <thread>

using engine::Scheduler;
using testing::ElementsAre;

namespace {

// Adds its letter to a trace owned by the test, which therefore has to outlive it.
struct Recorder final : engine::Updatable {
    Recorder(std::string& target, char letter) : trace(target), name(letter) {}
    void update(float) override { trace += name; }

    std::string& trace;
    char name;
};

} // namespace

TEST(Scheduler, RunsUpdatesByPriorityThenTimersThenTheQueue)
{
    Scheduler scheduler;
    std::string trace;
    Recorder early(trace, 'a'), late(trace, 'b'), paused(trace, 'x');
    scheduler.postToMainThread([&] { trace += 'q'; });
    scheduler.schedule([&](float) { trace += 't'; }, 0);
    scheduler.scheduleUpdate(&late, 5, false);
    scheduler.scheduleUpdate(&paused, 0, true);
    scheduler.scheduleUpdate(&early, -5, false);
    scheduler.update(0);
    EXPECT_EQ(trace, "abtq");

    // This removes the timer and the updates of priority 0 and above, so just the one at -5 runs
    // again.
    scheduler.unscheduleAll(0);
    scheduler.update(0);
    EXPECT_EQ(trace, "abtqa");
}

TEST(Scheduler, TimersDoNotDriftAndMayRemoveAnyTimer)
{
    Scheduler scheduler;
    std::vector<float> calls;
    scheduler.schedule([&](float seconds) { calls.push_back(seconds); }, 1);
    int first = 0, second = 0, runs = 0;
    first = scheduler.schedule(
        [&](float) {
            scheduler.unschedule(first);
            scheduler.unschedule(second);
            ++runs;
        },
        0);
    second = scheduler.schedule([&](float) { ADD_FAILURE() << "a removed timer ran"; }, 0);

    for (int i = 0; i < 4; ++i)
        scheduler.update(0.75f);
    // The sums are 0.75, 1.5, 2.25 and 3. The calls come as 1, 2 and 3 seconds are reached, each
    // with the time since the last call; starting again from zero after each call would lose the
    // third.
    EXPECT_THAT(calls, ElementsAre(1.5f, 0.75f, 0.75f));
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, QueueRunsUnlockedAndSurvivesUnschedulingEverything)
{
    Scheduler scheduler;
    std::string trace;
    scheduler.postToMainThread([&] {
        // The running function waits for a thread that posts. If the scheduler held its lock
        // meanwhile, neither could go on. What is posted here waits for the next update.
        std::thread([&] { scheduler.postToMainThread([&] { trace += 'c'; }); }).join();
        scheduler.unscheduleAll(Scheduler::lowestPriority);
        trace += 'a';
    });
    scheduler.postToMainThread([&] { trace += 'b'; });
    scheduler.update(0);
    EXPECT_EQ(trace, "ab");
    scheduler.update(0);
    EXPECT_EQ(trace, "abc");
}
