/*
 * Runs coroutines across frames for the components that own them. Start takes over the coroutine's
 * handle and resumes it to its first wait, where await_suspend records in the promise what it
 * waits for. RunDue and RunEndOfFrame, called by stage hooks, scan the entries by index and resume
 * those whose wait is over. While a pass or a start is in progress, entries are only appended or
 * have their handle cleared, so indices stay valid; Compact erases the cleared ones once depth_ is
 * back to 0.
 */
#include "host/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "host/core/Component.h"
#include "host/core/Fault.h"
#include "host/core/Log.h"

namespace host {

namespace {
using Wait = Routine::promise_type::Wait;
}  // namespace

// ---------------------------------------------------------------- the coroutine type

void Routine::promise_type::unhandled_exception() {
    // Rethrowing lets the handlers sort the current exception by type. The text stays in the
    // promise until Resume reports it, since the coroutine still has to reach its final
    // suspension.
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        error = std::string("in a timed routine: ") + e.what();
    } catch (...) {
        error = "in a timed routine: an unknown error";
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The coroutine held so far has no other owner, so its frame is destroyed before the new
        // handle replaces it.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();  // made but never started
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Wait::NextFrame;
    // RunDue wants a higher frame count than this, so a routine that starts waiting before the
    // Routines stage is not resumed in the same frame.
    p.frame = p.runner->world().time().frameCount;
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = p.runner->world().time();
    p.wait = Wait::Seconds;
    p.frame = t.frameCount;
    // A negative wait counts as zero, and the stored frame still holds it back to a later frame.
    // At time 10, Seconds(2.5) is due at 12.5.
    p.due = t.time + std::max(0.0f, seconds);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Wait::EndOfFrame;
    p.frame = p.runner->world().time().frameCount;
    // A routine resumed in pass 7 that waits again stores 7 and is skipped for the rest of that
    // pass. One that began waiting before the pass stored 6 and is resumed in it.
    p.pass = p.runner->endOfFramePass();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Wait::Until;
    // The promise keeps the predicate between frames. An empty one also gets here, as await_ready
    // is false for it, and RunDue then treats it as due.
    p.until = std::move(pred);
}

// ---------------------------------------------------------------- the runner

RoutineRunner::RoutineRunner(World& world) : world_(world) {
    routinesHook_ = world_.AddStageHook(Stage::Routines, 0, [this] { RunDue(); });
    endOfFrameHook_ = world_.AddStageHook(Stage::EndOfFrame, 0, [this] { RunEndOfFrame(); });
}

RoutineRunner::~RoutineRunner() {
    // The hooks capture this, so they go before the entries are torn down.
    world_.RemoveStageHook(routinesHook_);
    world_.RemoveStageHook(endOfFrameHook_);
    for (Entry& e : entries_)
        if (e.h) {
            Routine::Handle h = e.h;
            // Cleared before destroy, because destructors of the routine's locals run there and
            // may call back into the runner.
            e.h = nullptr;
            h.destroy();
        }
}

bool RoutineRunner::OwnerAlive(const Entry& e) const {
    Component* c = world_.ResolveComponent(e.owner);
    return c && !c->destroying() && !c->faulted();
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.h_;
    if (!h || h.done()) return {};
    // From here the frame belongs to the runner; left in place, the handle would be destroyed
    // again by the parameter's destructor.
    routine.h_ = nullptr;
    if (owner.destroying() || world_.ResolveComponent(owner.handle()) != &owner) {
        h.destroy();
        return {};
    }
    h.promise().runner = this;
    const uint64_t id = nextId_++;
    entries_.push_back({id, owner.handle(), h});
    // Keeps a nested start or pass from compacting entries_ while Resume still relies on its
    // index.
    ++depth_;
    Resume(entries_.size() - 1);
    --depth_;
    if (depth_ == 0) Compact();
    // A routine that ended before its first wait gives the empty id.
    return IsRunning({id}) ? RoutineId{id} : RoutineId{};
}

void RoutineRunner::Resume(size_t k) {
    Routine::Handle h = entries_[k].h;
    // While this is set, Stop and StopAll only leave a request, since a coroutine must not be
    // destroyed while it is executing.
    entries_[k].running = true;
    h.promise().wait = Wait::None;
    h.resume();  // may start or stop routines: entries_ can grow, so index again
    Entry& e = entries_[k];
    e.running = false;
    // Reported before Finish, which destroys the promise that holds the error text.
    if (h.promise().failed) ReportFault(world_.ResolveComponent(e.owner), h.promise().error);
    if (h.done() || e.stopRequested) Finish(k);
}

void RoutineRunner::Finish(size_t k) {
    Routine::Handle h = entries_[k].h;
    if (!h) return;
    entries_[k].h = nullptr;
    h.destroy();
}

void RoutineRunner::Stop(RoutineId id) {
    for (size_t k = 0; k < entries_.size(); ++k) {
        if (entries_[k].id != id.value || !entries_[k].h) continue;
        if (entries_[k].running)
            entries_[k].stopRequested = true;
        else
            Finish(k);
        return;
    }
}

void RoutineRunner::StopAll(const Component& owner) {
    for (size_t k = 0; k < entries_.size(); ++k) {
        if (entries_[k].owner != owner.handle() || !entries_[k].h) continue;
        if (entries_[k].running)
            entries_[k].stopRequested = true;
        else
            Finish(k);
    }
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    if (id.value == 0) return false;
    for (const Entry& e : entries_)
        if (e.id == id.value) return e.h && !e.stopRequested;
    return false;
}

size_t RoutineRunner::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.h && !e.stopRequested; }));
}

void RoutineRunner::RunDue() {
    const Time& t = world_.time();
    ++depth_;
    // Routines started during the pass land beyond n and are not visited; Start has already run
    // them to their first wait.
    const size_t n = entries_.size();
    for (size_t k = 0; k < n; ++k) {
        if (!entries_[k].h) continue;
        if (!OwnerAlive(entries_[k])) {
            Finish(k);
            continue;
        }
        auto& p = entries_[k].h.promise();
        bool due = false;
        switch (p.wait) {
            case Wait::None:
                break;
            case Wait::NextFrame:
                due = t.frameCount > p.frame;
                break;
            case Wait::Seconds:
                // The small margin absorbs rounding in the time sum, which could otherwise cost an
                // extra frame.
                due = t.frameCount > p.frame && t.time + 1e-6 >= p.due;
                break;
            case Wait::EndOfFrame:
                break;
            case Wait::Until: {
                entries_[k].running = true;  // the predicate is game code
                // Called from a local and put back only if it was false. The call may grow
                // entries_, hence the fresh indexing afterwards; p stays valid, as the promise
                // lives in the coroutine's frame.
                std::function<bool()> pred = std::move(p.until);
                const bool ran =
                    !pred || RunGuarded(world_.ResolveComponent(entries_[k].owner), [&] { due = pred(); });
                if (!pred) due = true;
                entries_[k].running = false;
                if (!ran || entries_[k].stopRequested) {
                    Finish(k);
                    continue;
                }
                if (!due) entries_[k].h.promise().until = std::move(pred);
                break;
            }
        }
        if (due) Resume(k);
    }
    if (--depth_ == 0) Compact();
}

void RoutineRunner::RunEndOfFrame() {
    // Raised before the scan, so that waits begun during this pass carry its number.
    const uint64_t pass = ++endOfFramePass_;
    ++depth_;
    const size_t n = entries_.size();
    for (size_t k = 0; k < n; ++k) {
        if (!entries_[k].h) continue;
        auto& p = entries_[k].h.promise();
        if (p.wait != Wait::EndOfFrame || p.pass >= pass) continue;
        if (!OwnerAlive(entries_[k])) {
            Finish(k);
            continue;
        }
        Resume(k);
    }
    if (--depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.h; });
}

// ---------------------------------------------------------------- shorthands

RoutineId StartRoutine(Component& owner, Routine routine) {
    return World::Current().Extension<RoutineRunner>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineId id) {
    // Uses FindExtension, so stopping does nothing when there is no world or no runner.
    if (World* w = World::CurrentOrNull())
        if (auto* r = w->FindExtension<RoutineRunner>()) r->Stop(id);
}

void StopRoutines(const Component& owner) {
    if (World* w = World::CurrentOrNull())
        if (auto* r = w->FindExtension<RoutineRunner>()) r->StopAll(owner);
}

bool IsRoutineRunning(RoutineId id) {
    World* w = World::CurrentOrNull();
    auto* r = w ? w->FindExtension<RoutineRunner>() : nullptr;
    return r && r->IsRunning(id);
}

}  // namespace host
