/*
 * Runs one TCP connection at a time for a scene component, with blocking connects and sends on the
 * caller's thread and a receive thread for each connection. Received bytes go from recv to the
 * immediate listeners, then into a queue that Update or OnDisable empties for the frame listeners.
 * _syncRoot guards the current connection and the settings, while separate mutexes guard the queue
 * and the thread list. Disconnect detaches the connection first, and its thread is joined later,
 * outside the locks, because that thread needs _syncRoot to finish.
 */
#include "toolkit/data/net/engine_tcp_client.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/text_encoding.h"
#include "engine/reflect/type_builder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kestrov::Utilities::Networking {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// A name lookup on a helper thread, so that the caller can stop waiting for it.
struct Lookup {
    // Guards the fields below, which the helper thread writes and Resolve reads.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int status = 0;
    addrinfo* result = nullptr;
    // Runs when the last holder lets go, which after a time-out is the helper thread, so a late
    // result is still freed.
    ~Lookup() {
        if (result != nullptr)
            freeaddrinfo(result);
    }
};

std::vector<sockaddr_storage> Resolve(const std::string& host, std::chrono::milliseconds timeout, int& family) {
    auto lookup = std::make_shared<Lookup>();
    // The thread is detached because getaddrinfo cannot be cancelled. It holds its own copy of the
    // host and a share of the Lookup, so it can outlive this call.
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Asking for stream sockets avoids getting the same address once for each socket type. No
        // service is given, so the ports stay zero until Connect fills them in.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        const int status = getaddrinfo(host.c_str(), nullptr, &hints, &result);
        std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->result = result;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    // The predicate covers both a lookup that finished before the wait began and a spurious
    // wake-up.
    if (!lookup->done.wait_for(lock, timeout, [&] { return lookup->finished; }))
        throw engine::IoError("The name lookup of " + host + " timed out.");
    if (lookup->status != 0)
        throw engine::IoError("No such host is known: " + host + " (" + gai_strerror(lookup->status) + ")");
    std::vector<sockaddr_storage> v4, v6;
    for (addrinfo* a = lookup->result; a != nullptr; a = a->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, a->ai_addr, std::min<std::size_t>(a->ai_addrlen, sizeof(address)));
        if (a->ai_family == AF_INET)
            v4.push_back(address);
        else if (a->ai_family == AF_INET6)
            v6.push_back(address);
    }
    family = v4.empty() ? AF_INET6 : AF_INET;
    if (v4.empty() && v6.empty())
        throw engine::IoError("No address of " + host + " is IPv4 or IPv6.");
    return v4.empty() ? v6 : v4;
}

// A non-blocking connect bounded by the time-out; the socket is left blocking afterwards.
bool ConnectWithin(int fd, const sockaddr_storage& address, std::chrono::milliseconds timeout, int& error) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const socklen_t length = address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    // A connect on a non-blocking socket usually returns EINPROGRESS; any other failure is final
    // and skips the poll.
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    error = result == 0 ? 0 : errno;
    if (result != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        result = ::poll(&p, 1, static_cast<int>(timeout.count()));
        if (result == 0) {
            error = ETIMEDOUT;
        } else if (result < 0) {
            error = errno;
        } else {
            // Being writable only means that the attempt has ended. SO_ERROR tells how: 0 for a
            // connection, otherwise the errno value of the failure.
            socklen_t size = sizeof(error);
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        }
    }
    fcntl(fd, F_SETFL, flags);
    return error == 0;
}

} // namespace

// One socket; the receive thread owns the descriptor once it runs and closes it when it ends.
struct EngineTCPClient::Connection {
    int fd = -1;
    // Atomic because the receive thread also reads it without _syncRoot, just before it raises a
    // chunk.
    std::atomic<bool> open{true};
    // Read and written under _syncRoot. It decides who closes fd, so that the descriptor has one
    // closer.
    bool receiverOwnsSocket = false;
};

// The size equals the default of _buffSize, so the first AdjustBuffer has nothing to do.
EngineTCPClient::EngineTCPClient() : _buffer(1024) {}

// The receive threads use this object's members, so they must have ended before those are
// destroyed.
EngineTCPClient::~EngineTCPClient() {
    Disconnect();
    JoinFinishedReceivers();
}

void EngineTCPClient::LogError(const std::string& text) {
    engine::Log::Error(std::string("[") + kTypeName + "] " + text, sceneObject().name());
}

// Holds _syncRoot for the whole attempt, so other calls that need the lock wait. The time-out
// applies to the lookup and again to each address: with 5000 ms and two silent addresses the call
// can take about 15 seconds. Failures are logged and returned as false, not thrown.
bool EngineTCPClient::Connect(const std::string& ip, std::int32_t port) {
    Lock lock(_syncRoot);
    // An existing connection is left as it is; the caller has to Disconnect before connecting
    // elsewhere.
    if (_client) {
        LogError("Cannot start new connetion: Already Connected.");
        return false;
    }
    if (!_isEnabled.load()) {
        LogError("Cannot start new connetion: Component is disabled.");
        _connected = false;
        _connecting = false;
        return false;
    }
    try {
        if (port < 0 || port > 65535)
            throw engine::ArgumentOutOfRangeError("port");
        const std::chrono::milliseconds timeout(_connectTimeoutMs);
        int family = AF_INET;
        std::vector<sockaddr_storage> addresses = Resolve(ip, timeout, family);
        auto connection = std::make_shared<Connection>();
        connection->fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection->fd < 0)
            throw engine::IoError("Cannot make a socket: " + ErrnoText(errno));
        // Stored before bind and connect so that the Disconnect in the catch block finds the
        // socket and closes it if a later step throws.
        _client = connection;
        // Apart from the family the address is zero, which means any local interface and a port
        // picked by the system.
        sockaddr_storage local{};
        local.ss_family = static_cast<sa_family_t>(family);
        const socklen_t localLength = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (::bind(connection->fd, reinterpret_cast<sockaddr*>(&local), localLength) != 0)
            throw engine::IoError("Cannot bind the socket: " + ErrnoText(errno));
        _connecting = true;
        int error = 0;
        bool connected = false;
        for (sockaddr_storage& address : addresses) {
            if (family == AF_INET)
                reinterpret_cast<sockaddr_in&>(address).sin_port = htons(static_cast<std::uint16_t>(port));
            else
                reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(static_cast<std::uint16_t>(port));
            if ((connected = ConnectWithin(connection->fd, address, timeout, error)))
                break;
        }
        if (!connected)
            throw engine::IoError("Cannot connect to " + ip + ":" + std::to_string(port) + ": " + ErrnoText(error));
        _connected = true;
        _connecting = false;
        AdjustBuffer();
        // From here on Disconnect only shuts the socket down and leaves closing to ReceiveLoop.
        connection->receiverOwnsSocket = true;
        std::lock_guard receivers(_receiversMutex);
        // The new thread first takes _syncRoot, so it reads nothing until this call has released
        // the lock.
        _receivers.emplace_back(connection, std::thread([this, connection] { ReceiveLoop(connection); }));
        return true;
    } catch (const std::exception& e) {
        LogError(std::string("Cannot start new connetion: ") + e.what());
        Disconnect();
        _connecting = false;
        return false;
    }
}

void EngineTCPClient::Disconnect() {
    Lock lock(_syncRoot);
    if (!_client)
        return;
    // Clearing _client under the lock makes a second call return at once and lets Connect start a
    // new connection while the old thread is still ending.
    std::shared_ptr<Connection> connection = std::move(_client);
    _client.reset();
    connection->open = false;
    // Wakes the receive thread, which closes the descriptor when it ends.
    ::shutdown(connection->fd, SHUT_RDWR);
    if (!connection->receiverOwnsSocket && connection->fd >= 0)
        ::close(connection->fd);
    _connected = false;
    _connecting = false;
}

// The lock is held for the whole loop, so bytes of two concurrent senders do not mix, and the
// descriptor cannot be closed while _client is set. Empty data on a live connection returns true
// without a system call.
bool EngineTCPClient::Send(std::span<const std::uint8_t> data) {
    Lock lock(_syncRoot);
    if (!_connected.load() || !_client)
        return false;
    const int fd = _client->fd;
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            LogError("Connection problem, cannot Send Data: " + ErrnoText(errno));
            // Takes _syncRoot a second time on this thread, which works because the mutex is
            // recursive.
            Disconnect();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool EngineTCPClient::SendStringUTF8(const std::string& data) {
    return Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

bool EngineTCPClient::Send(const std::string& data, const engine::TextEncoding& encoder) {
    return Send(encoder.GetBytes(data));
}

std::int32_t EngineTCPClient::BufferSize() const {
    Lock lock(_syncRoot);
    return _buffSize;
}

// Negative values become 0. ReceiveLoop picks the size up before its next read, so a recv that is
// already waiting keeps the old one.
void EngineTCPClient::SetBufferSize(std::int32_t value) {
    Lock lock(_syncRoot);
    _buffSize = std::max(value, 0);
}

std::chrono::milliseconds EngineTCPClient::ConnectTimeout() const {
    Lock lock(_syncRoot);
    return std::chrono::milliseconds(_connectTimeoutMs);
}

void EngineTCPClient::SetConnectTimeout(std::chrono::milliseconds value) {
    Lock lock(_syncRoot);
    // At least 1 ms, so a zero or negative time-out never reaches the waits in Connect.
    _connectTimeoutMs = std::max<std::int64_t>(value.count(), 1);
}

// The lock ends with the return and does not cover what the caller then does with the reference.
EngineTCPClient::RawDataReceivedEvent& EngineTCPClient::OnRawDataReceived() {
    Lock lock(_syncRoot);
    return onRawData;
}

EngineTCPClient::RawDataReceivedEvent& EngineTCPClient::OnRawDataReceivedThreadSafe() {
    Lock lock(_syncRoot);
    return onRawDataThreadSafe;
}

void EngineTCPClient::AdjustBuffer() {
    Lock lock(_syncRoot);
    if (_buffer.size() != static_cast<std::size_t>(_buffSize))
        _buffer.assign(static_cast<std::size_t>(_buffSize), 0);
}

// Runs on the receive thread until Disconnect, a close by the peer or an error. It holds a share
// of the connection, so the descriptor and flags stay reachable after _client is cleared.
void EngineTCPClient::ReceiveLoop(std::shared_ptr<Connection> connection) {
    std::vector<std::uint8_t> scratch;
    for (;;) {
        std::size_t size = 0;
        {
            // Held only to check the state and fix the read size; holding it across recv would
            // block Send and Disconnect until data came.
            Lock lock(_syncRoot);
            if (!connection->open)
                break;
            AdjustBuffer();
            scratch.resize(std::max<std::size_t>(_buffer.size(), 1));
            size = scratch.size();
        }
        const ssize_t n = ::recv(connection->fd, scratch.data(), size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            std::vector<std::uint8_t> chunk(scratch.begin(), scratch.begin() + n);
            // Disconnect may have run while recv was waiting; the chunk is then dropped and
            // reaches neither event.
            if (!connection->open)
                break;
            try {
                onRawData.Invoke(chunk);
            } catch (...) {
                // An exception leaving the thread would end the process. It is logged instead, and
                // the chunk is still queued for the frame listeners.
                LogError("Invoke error: " + engine::ExceptionText(std::current_exception()));
            }
            std::lock_guard deferred(_defferedMutex);
            _defferedAction.push_back(std::move(chunk));
            continue;
        }
        // Saved first, because later calls may overwrite errno.
        const int error = errno;
        // A listener may already have disconnected and connected again, so only a _client that is
        // still this connection is dropped.
        Lock lock(_syncRoot);
        if (connection->open && n < 0)
            LogError("Receive Data error: " + ErrnoText(error));
        // n == 0: the peer closed its side; an error after Disconnect is ours and says nothing.
        if (_client == connection)
            Disconnect();
        break;
    }
    ::close(connection->fd);
}

void EngineTCPClient::ExecDefferedAction() {
    std::vector<std::vector<std::uint8_t>> pending;
    {
        std::lock_guard lock(_defferedMutex);
        // Swapping keeps the lock short and lets listeners run without it. Chunks that arrive
        // meanwhile wait for the next call.
        pending.swap(_defferedAction);
    }
    for (const auto& chunk : pending) {
        try {
            onRawDataThreadSafe.Invoke(chunk);
        } catch (...) {
            LogError("Invoke error: " + engine::ExceptionText(std::current_exception()));
        }
    }
}

// Moves the threads of past connections out of the list under its mutex and joins them after
// releasing it. The current connection's thread is skipped, as it may be waiting in recv for a
// long time.
void EngineTCPClient::JoinFinishedReceivers() {
    std::shared_ptr<Connection> live;
    {
        Lock lock(_syncRoot);
        live = _client;
    }
    std::vector<std::pair<std::shared_ptr<Connection>, std::thread>> finished;
    {
        std::lock_guard lock(_receiversMutex);
        for (auto it = _receivers.begin(); it != _receivers.end();) {
            // A thread cannot join itself, so its own entry is left for a later call from another
            // thread.
            if (it->first != live && it->second.get_id() != std::this_thread::get_id()) {
                finished.push_back(std::move(*it));
                it = _receivers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& receiver : finished)
        receiver.second.join();
}

void EngineTCPClient::OnEnable() {
    _isEnabled = true;
}

void EngineTCPClient::Update() {
    ExecDefferedAction();
    JoinFinishedReceivers();
    bool lost = false;
    {
        Lock lock(_syncRoot);
        if (_connected.load() && _client) {
            sockaddr_storage peer{};
            socklen_t length = sizeof(peer);
            // getpeername fails once the socket is no longer connected, which catches a loss that
            // the receive thread has not handled yet.
            lost = ::getpeername(_client->fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0;
        }
    }
    if (lost)
        Disconnect();
}

void EngineTCPClient::OnDisable() {
    // Cleared first so that a listener called below cannot open a new connection. Pending chunks
    // go out before Disconnect, so listeners still see Connected as true if the link is up.
    _isEnabled = false;
    ExecDefferedAction();
    Disconnect();
}

void EngineTCPClient::OnDestroy() {
    Disconnect();
    JoinFinishedReceivers();
}

void EngineTCPClient::Reflect(engine::TypeBuilder<EngineTCPClient>& type) {
    // Only the frame event is registered as a field; the immediate one is reachable from code
    // alone.
    type.Base<engine::Behaviour>().Field("onRawDataThreadSafe", &EngineTCPClient::onRawDataThreadSafe);
}

} // namespace Kestrov::Utilities::Networking
