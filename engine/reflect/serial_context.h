#pragma once
// Contexts passed through every field codec during a write, a read and a clone.
//
// They carry the registry, the path of the value being handled (for messages such as
// "_goods[3]._level: expected integer, got string") and a nesting limit, which also stops a cycle of shared
// records from recursing without end. Higher layers derive from them to add their own hooks: scene data writes
// object references as local ids through a derived WriteContext, and a template clone remaps references through a
// derived CloneContext. A codec that needs such a hook finds it with dynamic_cast and fails with a clear message
// when the context does not offer it (an object reference in a plain record file, say).
//
// The path is not unwound when a codec throws, so an error raised deep inside still knows where it happened.

#include "engine/base/error.h"
#include "engine/reflect/data_tree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class TypeRegistry;

// Bad data (or data that cannot be written): the message starts with the path of the value concerned.
class SerialError : public Error {
public:
    explicit SerialError(std::string message) : Error(std::move(message)) {}
};

class SerialContext {
public:
    static constexpr std::size_t kDefaultMaxDepth = 256;

    explicit SerialContext(const TypeRegistry& registry, std::size_t maxDepth = kDefaultMaxDepth);
    virtual ~SerialContext();
    SerialContext(const SerialContext&) = delete;
    SerialContext& operator=(const SerialContext&) = delete;

    const TypeRegistry& Registry() const noexcept { return *_registry; }

    // The key or list index being entered; the text behind `key` must outlive the entry (field names and keys of
    // the document being read do). Entering beyond the nesting limit fails.
    // Inline: a read enters and leaves a path entry for every value it reads.
    void PushKey(std::string_view key) {
        if (_path.size() >= _maxDepth) FailTooDeep();
        _path.push_back(Entry{key, 0, false});
    }
    void PushIndex(std::size_t index) {
        if (_path.size() >= _maxDepth) FailTooDeep();
        _path.push_back(Entry{{}, index, true});
    }
    void Pop() noexcept { _path.pop_back(); }
    std::size_t Depth() const noexcept { return _path.size(); }
    // "a.b[3].c"; empty at the top.
    std::string Path() const;

    // Throws SerialError("<path>: <message>") (just the message at the top).
    [[noreturn]] void Fail(std::string_view message) const;

private:
    [[noreturn]] void FailTooDeep() const;

    struct Entry {
        std::string_view key;
        std::size_t index;
        bool isIndex;
    };

    const TypeRegistry* _registry;
    std::size_t _maxDepth;
    std::vector<Entry> _path;
};

class WriteContext : public SerialContext {
public:
    using SerialContext::SerialContext;
};

class ReadContext : public SerialContext {
public:
    using SerialContext::SerialContext;

    // Scratch space for record readers (the member chosen for each stored field), reused across records; a
    // reader appends its slots and truncates them again, so nested records stack.
    struct Slot {
        DataNode node;
        bool current = false; // chosen by the field's current name
    };
    std::vector<Slot>& Scratch() noexcept { return _scratch; }

private:
    std::vector<Slot> _scratch;
};

class CloneContext : public SerialContext {
public:
    using SerialContext::SerialContext;
};

} // namespace engine
