#pragma once
// ScopedReadOnlyFolder: makes a folder unwritable for the scope, for root too (which chmod does not
// stop: the immutable attribute is set then), and writable again afterwards. IsReadOnly() is false
// where neither worked (a file system without the attribute); a test that needs it then skips.

#include <filesystem>

namespace engine::testing {

class ScopedReadOnlyFolder {
public:
    explicit ScopedReadOnlyFolder(std::filesystem::path folder);
    ~ScopedReadOnlyFolder();
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    bool IsReadOnly() const noexcept { return _readOnly; }

private:
    std::filesystem::path _folder;
    bool _immutable = false;
    bool _readOnly = false;
};

} // namespace engine::testing
