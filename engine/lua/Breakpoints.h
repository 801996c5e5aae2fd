#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace engine {

/// The debugger's breakpoints. Any thread, so that one can be set in a loop that never ends.
class Breakpoints {
public:
    /// The folder that file names are relative to.
    void setRoot(const std::string& root);

    /// Both take "FILE:LINE" and return a line for the user.
    std::string add(const std::string& place);
    std::string remove(const std::string& place);

    /// A quick test without a lock: false means that no file has a breakpoint on this line.
    bool mayContain(int line) const { return _lines[line % _lines.size()].load(std::memory_order_relaxed); }
    bool contains(const std::string& path, int line) const;

    /// Relative to the root where the file lies under it.
    std::string shortName(const std::string& path) const;

private:
    struct Place {
        int line = 0; ///< 0 when the text named none.
        std::string path;

        /// Windows compares file names without their case.
        bool operator<(const Place& other) const;
    };

    Place parse(const std::string& text) const;

    mutable std::mutex _mutex;
    std::string _root;
    std::set<Place> _places;
    std::array<std::atomic<bool>, 4096> _lines = {};
};

} // namespace engine
