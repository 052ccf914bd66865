// Timed routines: coroutines that belong to a component and wait a frame, some seconds (scaled
// time) or the end of the frame, then carry on. They stop when their component is destroyed.
//
//   host::Routine Spawner::Refill() {            // a member function, so `this` is kept safely
//       while (budget > 0) {
//           co_await host::Seconds(5);
//           SpawnOne();
//       }
//   }
//   ...
//   host::StartRoutine(*this, Refill());
//
// A routine runs at once up to its first wait. Due routines resume in the world's Routines stage
// (after the tick hooks); end-of-frame waits resume in its EndOfFrame stage. Write routines as
// member or free functions: a lambda's captures die with the lambda, before the routine runs on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Coroutine.h"
#include "host/core/Ref.h"
#include "host/core/World.h"

namespace host {

class Component;
class RoutineRunner;

class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { None, NextFrame, Seconds, EndOfFrame, Until };
        Wait wait = Wait::None;
        double due = 0;     // Seconds: scaled time to resume at
        int64_t frame = 0;  // frame count when it began waiting
        uint64_t pass = 0;  // EndOfFrame: the pass it began waiting in
        std::function<bool()> until;
        RoutineRunner* runner = nullptr;
        std::string error;  // what ended it, when an error did
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();  // the routine ends; its component stops (host/core/Fault.h)
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await Seconds(s): resume in the first frame whose scaled time is s seconds on (never the same frame).
struct Seconds {
    float seconds = 0;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resume at the end of this frame, after the after-frame hooks.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resume in the first Routines stage where pred() is true.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred && pred(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct RoutineId {
    uint64_t value = 0;  // 0: none
    bool operator==(const RoutineId&) const = default;
};

// The routines of one world; made when the world starts its first routine.
class RoutineRunner : public WorldExtension {
public:
    explicit RoutineRunner(World& world);
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineId id) const;
    size_t count() const;
    World& world() { return world_; }
    uint64_t endOfFramePass() const { return endOfFramePass_; }

private:
    struct Entry {
        uint64_t id;
        Handle owner;
        Routine::Handle h;  // null once finished or stopped
        bool running = false;
        bool stopRequested = false;
    };
    void RunDue();
    void RunEndOfFrame();
    void Resume(size_t k);
    void Finish(size_t k);
    bool OwnerAlive(const Entry& e) const;
    void Compact();

    World& world_;
    int routinesHook_ = 0;
    int endOfFrameHook_ = 0;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t endOfFramePass_ = 0;
    int depth_ = 0;  // passes and starts in progress
};

// Starts `routine` for `owner` in the current world: it runs at once up to its first wait.
RoutineId StartRoutine(Component& owner, Routine routine);
// Stops one routine; a routine that stops itself runs on to its next wait.
void StopRoutine(RoutineId id);
// Stops every routine of `owner`.
void StopRoutines(const Component& owner);
bool IsRoutineRunning(RoutineId id);

}  // namespace host
