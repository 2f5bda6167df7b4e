// Counts heap allocations during steady-state frames of the engine's own loop. It has a test binary of its own,
// because it replaces the global operator new and delete.

#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Grows for the life of the process and is never reset, so a test takes the difference of two
// readings. Relaxed order is enough because no other data is published through the counter. It is
// constant-initialized, so allocations made during static initialization can already use it.
std::atomic<long> g_allocations{0};

// Counts the request before trying it, so a failed allocation is counted too.
void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for one byte gives
    // even an empty request a real pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignment = static_cast<std::size_t>(align);
    // The size is rounded up because aligned_alloc expects a multiple of the alignment: 40 bytes
    // at alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// The nothrow forms too: every new of the program must pair with the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The function is noexcept, so a bad_alloc leaving it would end the program; it becomes the
    // null that nothrow callers test for.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
// The nothrow deletes run when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
// free releases memory from both malloc and aligned_alloc, so every delete form can share this
// body and ignore its size or alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

// Every per-frame callback, and routines that wait a frame and a few seconds over and over.
class Busy : public Behaviour {
public:
    int updates = 0;
    int resumes = 0;

protected:
    // Both routines start once and loop forever, so no measured frame has to start a new one.
    void Start() override {
        StartRoutine(EveryFrame());
        StartRoutine(EverySecond());
    }
    void FixedUpdate() override {}
    void Update() override { ++updates; }
    void LateUpdate() override {}

private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    // Cycles through three kinds of wait, so scaled time, real time and end of frame are all
    // exercised.
    Routine EverySecond() {
        for (;;) {
            co_await WaitSeconds{1.0f};
            co_await WaitSecondsRealtime{0.5f};
            co_await EndOfFrame{};
        }
    }
};

class FrameAllocationTest : public testing::WorldFixture {};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    Ref<Busy> busy = SceneObject::Create("Busy")->AddComponent<Busy>();
    Frames(200); // warm-up: every queue and list reaches its working size
    // Taken after the warm-up, so the first frames' updates and allocations stay out of both
    // differences.
    const int updates = busy->updates;
    const long before = g_allocations.load();
    Frames(500);
    // The difference is stored before the checks, so anything the test framework allocates in them
    // is not counted.
    const long allocations = g_allocations.load() - before;
    // Guards against an empty pass: a loop that ran no frames would allocate nothing as well.
    EXPECT_EQ(busy->updates, updates + 500) << "the frames ran";
    EXPECT_EQ(allocations, 0) << "heap allocations in 500 steady frames";
}

} // namespace
} // namespace engine
