/*
 * Runs the TCP client against real loopback sockets and checks delivery, disconnects, refused
 * connects and settings. LoopbackPeer plays the remote side on the test's own thread, and the
 * fixture records what both client events deliver. Chunks from the receive thread go into
 * socketChunks under a mutex, while mainChunks fills when Step or disabling the client empties the
 * queue. Tests connect first, send from the peer, wait with a time limit for the bytes and only
 * then step a frame.
 */
#include "engine/base/text_encoding.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "toolkit/data/net/engine_tcp_client.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Kestrov::Utilities::Networking::EngineTCPClient;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A loopback peer: listens on 127.0.0.1 at a free port and accepts one connection.
class LoopbackPeer {
public:
    // The port stays zero in the cleared address, so the system picks a free one and getsockname
    // reads it back. Failure does not throw: listening() turns false, which lets the IPv6 test
    // skip itself.
    explicit LoopbackPeer(int family = AF_INET) {
        _listener = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
            v6.sin6_family = AF_INET6;
            v6.sin6_addr = in6addr_loopback;
            length = sizeof(v6);
        } else {
            auto& v4 = reinterpret_cast<sockaddr_in&>(address);
            v4.sin_family = AF_INET;
            v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof(v4);
        }
        _listening =
            ::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(_listener, 1) == 0;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is stored in network byte order and converted here for Connect, which takes a
        // plain number.
        _port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                         : reinterpret_cast<sockaddr_in&>(address).sin_port);
    }
    bool listening() const { return _listening; }
    ~LoopbackPeer() {
        Close();
        ::close(_listener);
    }
    int port() const { return _port; }

    // Waits (bounded) for the client's connection.
    bool Accept() {
        pollfd p{_listener, POLLIN, 0};
        // The wait is at most five seconds, so a missing connection fails the test and does not
        // hang it.
        if (::poll(&p, 1, 5000) != 1)
            return false;
        _peer = ::accept(_listener, nullptr, nullptr);
        return _peer >= 0;
    }
    void Send(const Bytes& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(_peer, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            // Gives up silently; the test notices through the bytes that never arrive.
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }
    // Reads until `count` bytes arrived (bounded).
    Bytes Receive(std::size_t count) {
        Bytes data;
        std::uint8_t buffer[4096];
        while (data.size() < count) {
            pollfd p{_peer, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1)
                break;
            const ssize_t n = ::recv(_peer, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            data.insert(data.end(), buffer, buffer + n);
        }
        return data;
    }
    // Closes the accepted connection but not the listener. Resetting _peer makes a second call
    // harmless, and the destructor relies on that.
    void Close() {
        if (_peer >= 0)
            ::close(_peer);
        _peer = -1;
    }

private:
    int _listener = -1;
    int _peer = -1;
    int _port = 0;
    bool _listening = false;
};

class EngineTCPClientTest : public engine::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        client = engine::SceneObject::Create("Client")->AddComponent<EngineTCPClient>();
        client->OnRawDataReceived().AddListener([this](std::vector<std::uint8_t> chunk) {
            // This listener runs on the receive thread while the test reads the same vector, hence
            // the lock. The other listener runs on the test's thread and needs none.
            std::lock_guard lock(mutex);
            socketChunks.push_back(std::move(chunk));
        });
        client->OnRawDataReceivedThreadSafe().AddListener(
            [this](std::vector<std::uint8_t> chunk) { mainChunks.push_back(std::move(chunk)); });
    }
    std::size_t SocketBytes() {
        std::lock_guard lock(mutex);
        std::size_t total = 0;
        for (const Bytes& chunk : socketChunks)
            total += chunk.size();
        return total;
    }
    // A bounded wait for real I/O, checking every millisecond.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(1ms);
        return done();
    }
    // Connect can finish before Accept is called because the system completes the handshake for a
    // listening socket. A failed ASSERT leaves only this helper, not the test that called it.
    void ConnectTo(LoopbackPeer& peer) {
        ASSERT_TRUE(client->Connect("127.0.0.1", peer.port()));
        ASSERT_TRUE(peer.Accept());
        EXPECT_TRUE(client->Connected());
    }
    static Bytes Concat(const std::vector<Bytes>& chunks) {
        Bytes all;
        for (const Bytes& chunk : chunks)
            all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    engine::Ref<EngineTCPClient> client;
    std::mutex mutex;
    std::vector<Bytes> socketChunks;
    std::vector<Bytes> mainChunks;
};

TEST_F(EngineTCPClientTest, ChunksArriveOnBothEventsInOrder) {
    LoopbackPeer peer;
    ConnectTo(peer);
    // With the default 1024-byte buffer, 3000 bytes need at least three chunks. The values step by
    // 7 modulo 256, so lost or swapped chunks would generally show in the comparison.
    Bytes sent(3000);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(i * 7);
    peer.Send(sent);
    ASSERT_TRUE(WaitFor([&] { return SocketBytes() == sent.size(); }));
    std::vector<Bytes> chunks;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock so that the checks below work on a fixed set.
        chunks = socketChunks;
    }
    for (const Bytes& chunk : chunks)
        EXPECT_LE(chunk.size(), 1024u);
    EXPECT_EQ(Concat(chunks), sent);
    EXPECT_TRUE(mainChunks.empty()); // the main thread sees them in the next frame
    Step();
    // The chunk boundaries must match as well, not just the joined bytes.
    EXPECT_EQ(mainChunks, chunks);
    // A second frame must not deliver the same chunks again.
    Step();
    EXPECT_EQ(mainChunks.size(), chunks.size());

    EXPECT_TRUE(client->SendStringUTF8("hello"));
    EXPECT_EQ(peer.Receive(5), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    // The text's bytes in the chosen encoding, nothing more: "h\u00e9" in UTF-16 big-endian.
    EXPECT_TRUE(client->Send("h\xC3\xA9", engine::TextEncoding::BigEndianUnicode()));
    // Two bytes for each character with the high byte first, and no byte order mark in front.
    EXPECT_EQ(peer.Receive(4), (Bytes{0x00, 'h', 0x00, 0xE9}));
}

TEST_F(EngineTCPClientTest, PeerCloseDisconnectsQuietly) {
    LoopbackPeer peer;
    ConnectTo(peer);
    peer.Close();
    // The close is noticed by the receive thread, without a frame step.
    ASSERT_TRUE(WaitFor([&] { return !client->Connected(); }));
    // Without a connection Send returns false and logs nothing, so the error count below stays at
    // zero.
    EXPECT_FALSE(client->Send(Bytes{1}));
    Step();
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
    // A new connection is possible once the socket is gone.
    LoopbackPeer second;
    // Connected turns false only after the client has let go of its connection, so this Connect is
    // not refused as already connected.
    ConnectTo(second);
}

// A send to a closed peer fails and disconnects; it never raises SIGPIPE (which would end the process).
TEST_F(EngineTCPClientTest, SendToAClosedPeerFailsWithoutSigpipe) {
    // The default action ends the process, so a raised signal could not go unnoticed.
    auto* previous = std::signal(SIGPIPE, SIG_DFL);
    LoopbackPeer peer;
    ConnectTo(peer);
    peer.Close();
    const Bytes block(64 * 1024, 1);
    bool failed = false;
    // The first sends may succeed, because the system accepts bytes until it learns that the peer
    // is gone; hence the repeated large blocks.
    for (int i = 0; i < 1000 && !failed; ++i)
        failed = !client->Send(block);
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(client->Connected());
}

TEST_F(EngineTCPClientTest, DisablingDeliversPendingChunksBeforeClosing) {
    LoopbackPeer peer;
    ConnectTo(peer);
    bool connectedDuringDelivery = false;
    client->OnRawDataReceivedThreadSafe().AddListener(
        [&](std::vector<std::uint8_t>) { connectedDuringDelivery = client->Connected(); });
    peer.Send(Bytes{'a', 'b'});
    ASSERT_TRUE(WaitFor([&] { return SocketBytes() == 2; }));
    // No Step has run, so the pending chunk can reach mainChunks only through the disabling
    // itself.
    client->SetEnabled(false);
    EXPECT_EQ(Concat(mainChunks), (Bytes{'a', 'b'}));
    EXPECT_TRUE(connectedDuringDelivery);
    EXPECT_FALSE(client->Connected());
}

TEST_F(EngineTCPClientTest, RefusedConnectsAndSettings) {
    LoopbackPeer peer;
    // Sending before any connection is a quiet false, not a logged error.
    EXPECT_FALSE(client->Send(Bytes{1}));
    EXPECT_EQ(log().Count(), 0);
    ConnectTo(peer);
    EXPECT_FALSE(client->Connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(log().ContainsLine("[EngineTCPClient] Cannot start new connetion: Already Connected."));
    EXPECT_TRUE(client->Connected());
    client->SetEnabled(false);
    // Disabling has dropped the connection, so this attempt gets past the first check and is
    // refused for being disabled.
    EXPECT_FALSE(client->Connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(log().ContainsLine("[EngineTCPClient] Cannot start new connetion: Component is disabled."));
    client->SetBufferSize(-5);
    EXPECT_EQ(client->BufferSize(), 0);
}

TEST_F(EngineTCPClientTest, FailedConnectsLogAndLeaveNoSocket) {
    int freePort = 0;
    {
        LoopbackPeer gone; // a port nobody listens on once it is closed
        freePort = gone.port();
    }
    // Shortens the waits below, as this limit bounds both the lookup and the connect.
    client->SetConnectTimeout(500ms);
    EXPECT_FALSE(client->Connect("127.0.0.1", freePort));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "[EngineTCPClient] Cannot start new connetion: "));
    EXPECT_FALSE(client->Connected());
    EXPECT_FALSE(client->Connecting());
    // Names under .invalid are reserved and do not resolve. Whether the lookup fails or runs out
    // of time, Connect returns false.
    EXPECT_FALSE(client->Connect("name.invalid", freePort));
    LoopbackPeer peer;
    // The peer listens on IPv4 only, so trying ::1 would fail. Success also shows that the two
    // failed attempts left no connection behind.
    EXPECT_TRUE(client->Connect("localhost", peer.port())); // IPv4 is preferred when both resolve
}

TEST_F(EngineTCPClientTest, AnIPv6OnlyHostGetsAnIPv6Socket) {
    LoopbackPeer peer(AF_INET6);
    if (!peer.listening())
        GTEST_SKIP() << "no IPv6 loopback here";
    // There is no IPv4 address to prefer, so the client has to make its socket for the IPv6
    // family.
    ASSERT_TRUE(client->Connect("::1", peer.port()));
    ASSERT_TRUE(peer.Accept());
    peer.Send(Bytes{9});
    ASSERT_TRUE(WaitFor([&] { return SocketBytes() == 1; }));
}

// A zero-length receive could not tell data from a close: size 0 reads one byte at a time.
TEST_F(EngineTCPClientTest, ZeroBufferSizeStillReceives) {
    client->SetBufferSize(0);
    LoopbackPeer peer;
    ConnectTo(peer);
    peer.Send(Bytes{1, 2, 3});
    ASSERT_TRUE(WaitFor([&] { return SocketBytes() == 3; }));
    std::lock_guard lock(mutex);
    // Three bytes have to arrive as three chunks of one byte each.
    for (const Bytes& chunk : socketChunks)
        EXPECT_EQ(chunk.size(), 1u);
    // Still connected, so no read was mistaken for a close by the peer.
    EXPECT_TRUE(client->Connected());
}

} // namespace
