/*
 * Keeps one process-wide list of named callbacks behind a single mutex. Adding scans the list, so
 * a repeated name replaces the callback in place and keeps its position. Running walks the list by
 * index, taking one callback at a time under the lock and calling it once the lock is released.
 */
#include "engine/runtime/static_reset.h"

#include "engine/base/error.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void StaticResets::Add(const std::string& name, std::function<void()> reset) {
    if (name.empty())
        throw ArgumentError("The reset needs a name.", "name");
    if (!reset)
        throw ArgumentNullError("reset");
    std::lock_guard lock(Mutex());
    for (Entry& entry : Entries()) {
        if (entry.name == name) {
            entry.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({name, std::move(reset)});
}

bool StaticResets::Contains(const std::string& name) {
    std::lock_guard lock(Mutex());
    for (const Entry& entry : Entries()) {
        if (entry.name == name)
            return true;
    }
    return false;
}

void StaticResets::RunAll() {
    // By index and outside the lock: a reset may register another one.
    for (std::size_t i = 0;; ++i) {
        std::function<void()> reset;
        {
            std::lock_guard lock(Mutex());
            if (i >= Entries().size())
                return;
            // A copy, because an Add made during the call could reallocate the vector or replace
            // this very callback.
            reset = Entries()[i].reset;
        }
        reset();
    }
}

} // namespace engine
