#pragma once

namespace engine {

/// What the director needs from the engine that runs the game's scripts.
class ScriptEngine {
public:
    /// Another scene runs now, so whatever only the old one needed can go.
    virtual void onSceneReplaced() = 0;
    /// Releases every object that scripts hold. No script runs afterwards.
    virtual void shutDown() = 0;

protected:
    ~ScriptEngine() = default;
};

class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance()
    {
        static ScriptEngineManager instance;
        return &instance;
    }

    /// Null until one is set.
    ScriptEngine* getCurrentEngine() const { return _current; }
    void setCurrentEngine(ScriptEngine* scriptEngine) { _current = scriptEngine; }

private:
    ScriptEngine* _current = nullptr;
};

} // namespace engine
