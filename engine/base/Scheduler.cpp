/*
 * Calls the updates, then the due timers, then the queued functions, once per frame. Updates stay
 * sorted by priority, timers in order of creation. Entries are shared between the lists and the
 * copies that are being walked, so removal also clears a flag that makes a running walk skip them.
 * The mutex guards the queue, which other threads fill.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

int Scheduler::schedule(Callback callback, float interval)
{
    // A closed scheduler still returns a fresh id, with no timer behind it.
    ++_lastTimerId;
    if (!_closed) {
        _timers.push_back(std::make_shared<Entry>(Entry{.callback = std::move(callback),
                                                        .timerId = _lastTimerId,
                                                        .interval = interval,
                                                        .untilDue = interval}));
    }
    return _lastTimerId;
}

void Scheduler::unschedule(int timerId)
{
    removeIf(_timers, [&](const Entry& timer) { return timer.timerId == timerId; });
}

void Scheduler::scheduleUpdate(Updatable* target, int priority, bool paused)
{
    removeIf(_updates, [&](const Entry& entry) { return entry.target == target; });
    if (_closed)
        return;
    // Goes behind entries of equal priority, so equals run in the order in which they were
    // scheduled.
    const auto place = std::ranges::upper_bound(_updates, priority, {}, &Entry::priority);
    // The interval and the due time stay 0, which makes the entry due in every frame.
    _updates.insert(place,
                    std::make_shared<Entry>(Entry{.callback = std::bind_front(&Updatable::update, target),
                                                  .target = target,
                                                  .priority = priority,
                                                  .active = !paused}));
}

void Scheduler::unscheduleAll(int minPriority)
{
    removeIf(_timers, [](const Entry&) { return true; });
    removeIf(_updates, [&](const Entry& entry) { return entry.priority >= minPriority; });
}

void Scheduler::postToMainThread(std::function<void()> function)
{
    const std::lock_guard lock(_queueMutex);
    if (!_closed)
        _queue.push_back(std::move(function));
}

void Scheduler::update(float seconds)
{
    advance(_updates, seconds);
    advance(_timers, seconds);
    runQueue();
}

void Scheduler::close()
{
    unscheduleAll(lowestPriority);
    std::vector<std::function<void()>> dropped; // Destroyed after the lock is gone.
    const std::lock_guard lock(_queueMutex);
    _closed = true;
    dropped.swap(_queue);
}

void Scheduler::removeIf(Entries& entries, const std::function<bool(const Entry&)>& condition)
{
    std::erase_if(entries, [&](const std::shared_ptr<Entry>& entry) {
        if (!condition(*entry))
            return false;
        // A walk in progress may still hold this entry in its copy.
        entry->active = false;
        return true;
    });
}

// Walks a copy of the list, which also keeps a callback alive while it removes itself.
void Scheduler::advance(Entries entries, float seconds)
{
    for (const auto& entry : entries) {
        if (!entry->active)
            continue;
        entry->sinceLastCall += seconds;
        entry->untilDue -= seconds;
        if (entry->untilDue > 0)
            continue;
        // The overshoot counts towards the next call, so a timer does not drift; missed calls are dropped.
        entry->untilDue = std::max(entry->untilDue + entry->interval, 0.0f);
        // With an interval of 1 and frames of 0.3, the fourth frame leaves -0.2: the callback gets
        // 1.2 and is due again in 0.8.
        entry->callback(std::exchange(entry->sinceLastCall, 0.0f));
    }
}

void Scheduler::runQueue()
{
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(_queueMutex);
        // The functions run without the lock, so they may post more, which waits for the next
        // update.
        batch.swap(_queue);
    }
    for (auto& function : batch) {
        // An earlier function of the batch may have closed the scheduler.
        if (_closed)
            return;
        // Destroys what the function captured right after its call, not with the whole batch.
        std::exchange(function, nullptr)();
    }
}

} // namespace engine
