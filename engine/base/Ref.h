#pragma once

#include <utility>

namespace engine {

/// A reference-counted engine object. A new one carries its creation reference. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++_referenceCount; }
    void release();
    /// Hands one reference to the pool, which gives it up at the end of the frame.
    void autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    unsigned _referenceCount = 1;
};

void drainAutoreleasePool();

template <class T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

/// Holds one reference for as long as it points to the object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object)
    {
        if (_object)
            _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr()
    {
        if (_object)
            _object->release();
    }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

} // namespace engine
