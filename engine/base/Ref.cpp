/*
 * Counts references down, and defers releases through a pool.
 */
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
namespace {

std::vector<Ref*> autoreleasePool;

} // namespace

void Ref::release()
{
    if (--_referenceCount == 0)
        delete this;
}

void Ref::autorelease()
{
    autoreleasePool.push_back(this);
}

void drainAutoreleasePool()
{
    // Emptied first: a destructor may autorelease more objects, which wait for the next drain.
    for (Ref* object : std::exchange(autoreleasePool, {}))
        object->release();
}

} // namespace engine
