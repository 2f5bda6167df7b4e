#pragma once
// Opening web addresses: the backend interface behind Application::OpenURL, a recording backend for
// tests and headless runs, and the desktop backend.
//
// Choices:
// - The address check (UrlRefusalReason) runs before any backend sees the address, so a recording
//   backend holds exactly what a desktop run would have opened.
// - The desktop backend runs `xdg-open <url>` through posix_spawnp: no shell, the address is one
//   argument, and since it starts with "http" it cannot be taken for an option. The child is reaped
//   on a detached thread so the caller never waits for the browser.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why the address may not be opened, or none when it may: the scheme must be http or https (any
// letter case) followed by "://" and a host, and no character may be a control character.
std::optional<std::string> UrlRefusalReason(std::string_view url);

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    // Called with checked addresses only; true when the address was passed on.
    virtual bool Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpenerBackend {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> Opened() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
};

class DesktopUrlOpener final : public UrlOpenerBackend {
public:
    // `program` is looked up on PATH; replaceable so that a check of the spawn path need not start a browser.
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    // Logs an error and returns false when the program cannot be started.
    bool Open(const std::string& url) override;

private:
    std::string _program;
};

} // namespace engine
