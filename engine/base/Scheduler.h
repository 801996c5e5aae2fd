#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Something that the scheduler can advance once a frame.
class Updatable {
public:
    virtual void update(float seconds) = 0;

protected:
    ~Updatable() = default;
};

/// Runs, in each frame: the per-frame updates by rising priority, the timers that are due, and the
/// main-thread queue. Callbacks may schedule and unschedule anything, themselves included; what they
/// add starts with the next frame. Main thread only, but for `postToMainThread`.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float seconds)>;
    static constexpr int lowestPriority = std::numeric_limits<int>::min();

    /// Calls back at most once a frame, with the time since the last call. Returns the timer's id.
    int schedule(Callback callback, float interval);
    void unschedule(int timerId);

    /// Replaces the target's earlier entry. The target must outlive the entry.
    void scheduleUpdate(Updatable* target, int priority, bool paused);

    /// Removes every timer, and the updates from `minPriority` up. The main-thread queue stays.
    void unscheduleAll(int minPriority);

    /// Any thread. Functions run once each, in order, at the end of the next update.
    void postToMainThread(std::function<void()> function);

    void update(float seconds);

    /// For good: ends what is scheduled, drops what is queued, and ignores what comes later.
    void close();

private:
    struct Entry {
        Callback callback;
        int timerId = 0;
        Updatable* target = nullptr;
        int priority = 0;
        float interval = 0;
        float untilDue = 0;
        float sinceLastCall = 0;
        bool active = true;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    static void removeIf(Entries& entries, const std::function<bool(const Entry&)>& condition);
    static void advance(Entries entries, float seconds);
    void runQueue();

    Entries _updates;
    Entries _timers;
    int _lastTimerId = 0;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    bool _closed = false; // Written on the main thread, under the mutex.
};

} // namespace engine
