#include "engine/scene/ActionManager.h"

#include "engine/scene/Node.h"

namespace engine {

// Actions call no game code, so nothing changes the map during the walk.
void ActionManager::update(float seconds)
{
    for (auto entry = _running.begin(); entry != _running.end();) {
        Node* node = entry->first;
        if (node->isRunning()) {
            entry->second.remove_if([&](RunningAction& running) {
                if (!running.run)
                    running.run = running.action->start(node);
                return running.run(seconds).has_value();
            });
        }
        entry = entry->second.empty() ? _running.erase(entry) : std::next(entry);
    }
}

} // namespace engine
