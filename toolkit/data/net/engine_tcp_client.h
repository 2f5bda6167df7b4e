#pragma once
// A scene component holding one outgoing TCP connection that moves raw bytes: no framing. Connect
// resolves a host name or address (IPv4 preferred) and connects; Send writes all of its bytes; a
// receive thread reads chunks of up to BufferSize bytes and raises each twice: at once on that thread
// (OnRawDataReceived) and in the next frame on the main thread (OnRawDataReceivedThreadSafe).
//
// Choices (POSIX sockets):
// - The name lookup and each connect attempt are bounded by ConnectTimeout (5 s unless set); a
//   lookup that takes longer fails the Connect.
// - Sends loop until every byte is written and never raise SIGPIPE (a send to a closed peer fails
//   and disconnects).
// - OnRawDataReceived listeners run on the receive thread without the component's lock held, so a
//   listener may Send or Disconnect; chunks still arrive in order (one receive at a time).
// - BufferSize 0 receives one byte at a time: a zero-length read could not tell data from a close.
// - Disconnect only shuts the socket down; the receive thread closes it and ends, and is joined
//   outside any lock (in the frame step, on destruction) and never by itself.
// - Add listeners before connecting: the events are not guarded against a concurrent raise.

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class TextEncoding;
}

namespace Kestrov::Utilities::Networking {

class EngineTCPClient : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "EngineTCPClient";

    class RawDataReceivedEvent : public engine::SceneEvent<std::vector<std::uint8_t>> {};

    EngineTCPClient();
    ~EngineTCPClient() override;

    bool Connect(const std::string& ip, std::int32_t port);
    void Disconnect();
    bool Send(std::span<const std::uint8_t> data);
    bool SendStringUTF8(const std::string& data);
    bool Send(const std::string& data, const engine::TextEncoding& encoder);

    std::int32_t BufferSize() const;
    void SetBufferSize(std::int32_t value);
    std::chrono::milliseconds ConnectTimeout() const;
    void SetConnectTimeout(std::chrono::milliseconds value);

    RawDataReceivedEvent& OnRawDataReceived();
    RawDataReceivedEvent& OnRawDataReceivedThreadSafe();

    bool IsEnabled() const noexcept { return _isEnabled.load(); }
    bool Connected() const noexcept { return _connected.load(); }
    bool Connecting() const noexcept { return _connecting.load(); }

    static void Reflect(engine::TypeBuilder<EngineTCPClient>& type);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Connection;

    void AdjustBuffer();
    void ReceiveLoop(std::shared_ptr<Connection> connection);
    void ExecDefferedAction();
    void JoinFinishedReceivers();
    void LogError(const std::string& text);

    RawDataReceivedEvent onRawData;
    RawDataReceivedEvent onRawDataThreadSafe;
    std::shared_ptr<Connection> _client;
    std::atomic<bool> _isEnabled{false};
    mutable std::recursive_mutex _syncRoot;
    std::atomic<bool> _connected{false};
    std::atomic<bool> _connecting{false};
    std::vector<std::uint8_t> _buffer;
    std::int32_t _buffSize = 1024;
    std::int64_t _connectTimeoutMs = 5000;
    std::mutex _defferedMutex;
    std::vector<std::vector<std::uint8_t>> _defferedAction;
    std::mutex _receiversMutex;
    std::vector<std::pair<std::shared_ptr<Connection>, std::thread>> _receivers;
};

} // namespace Kestrov::Utilities::Networking
