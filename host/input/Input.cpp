/*
 * Collects input events in a queue and turns them into per-frame state. The Queue methods only
 * append; Apply, run by the stage hook, clears the last frame's edges, then replays the releases
 * left over from that frame, then the new events. ApplyEvent updates the held state, records an
 * edge only on a real change, and hands pointer events to FeedMaps for the touch maps. The getters
 * just read the result, so they agree with each other between two calls of Apply.
 */
#include "host/input/Input.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "host/core/World.h"

namespace host {

namespace {
std::map<const World*, Input*>& Attached() {
    static std::map<const World*, Input*> m;
    return m;
}
}  // namespace

Input::Input(World& world) : world_(world) {
    // A later Input for the same world takes over the entry. The destructor therefore erases it
    // only if it still points to itself.
    Attached()[&world] = this;
    hook_ = world.AddStageHook(Stage::Input, kApplyOrder, [this] { Apply(); });
}

Input::~Input() {
    // The hook captured this, so it must be gone before the object is.
    world_.RemoveStageHook(hook_);
    auto it = Attached().find(&world_);
    if (it != Attached().end() && it->second == this) Attached().erase(it);
}

Input* Input::Of(const World& world) {
    auto it = Attached().find(&world);
    return it == Attached().end() ? nullptr : it->second;
}

Input* Input::Current() {
    World* w = World::CurrentOrNull();
    return w ? Of(*w) : nullptr;
}

std::string Input::KeyId(std::string_view name) {
    std::string out(name);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Input::QueueKey(std::string_view name, bool down) {
    Event e;
    e.type = Event::Type::Key;
    e.key = KeyId(name);
    e.down = down;
    queue_.push_back(std::move(e));
}

void Input::QueuePointer(PointerEvent kind, float x, float y) {
    Event e;
    e.type = Event::Type::Pointer;
    e.pointer = kind;
    e.x = x;
    e.y = y;
    queue_.push_back(std::move(e));
}

void Input::QueueStick(float x, float y) {
    Event e;
    e.type = Event::Type::Stick;
    e.x = std::clamp(x, -1.0f, 1.0f);
    e.y = std::clamp(y, -1.0f, 1.0f);
    queue_.push_back(std::move(e));
}

void Input::QueueKeyPress(std::string_view name) {
    QueueKey(name, true);
    // Marks the event that QueueKey has just appended, so nothing may be queued in between.
    queue_.back().releaseNextFrame = true;
}

void Input::QueueTap(float x, float y) {
    QueuePointer(PointerEvent::Down, x, y);
    queue_.back().releaseNextFrame = true;
}

void Input::QueueFocus(bool focused) {
    Event e;
    e.type = Event::Type::Focus;
    e.down = focused;
    queue_.push_back(std::move(e));
}

void Input::Apply() {
    down_.clear();
    up_.clear();
    pointerDown_ = pointerUp_ = false;
    focusLost_ = focusGained_ = false;
    std::erase_if(maps_, [](const std::weak_ptr<InputActionMap>& m) { return m.expired(); });
    for (auto& weak : maps_)
        if (auto m = weak.lock())
            for (auto& a : m->actions()) a->BeginFrame();

    std::vector<Event> due;
    // Both lists are swapped out before any event applies, so whatever a callback queues meanwhile
    // waits for the next frame and cannot disturb these loops.
    due.swap(nextFrame_);
    std::vector<Event> queued;
    queued.swap(queue_);
    // Releases go first. If a key is pressed with QueueKeyPress in two frames running, the second
    // frame sees it go up and then down again; the other way round, the new press would be lost on
    // a key still held.
    for (const Event& e : due) ApplyEvent(e);
    for (const Event& e : queued) {
        ApplyEvent(e);
        if (!e.releaseNextFrame) continue;
        Event release = e;
        release.releaseNextFrame = false;
        if (e.type == Event::Type::Key) release.down = false;
        if (e.type == Event::Type::Pointer) release.pointer = PointerEvent::Up;
        nextFrame_.push_back(std::move(release));
    }
}

void Input::ApplyEvent(const Event& e) {
    // The observer runs before the state changes, and it also gets events that change nothing,
    // such as a repeated key down.
    if (observer_) observer_(e);
    switch (e.type) {
        case Event::Type::Key:
            if (e.down) {
                // Only the first down of a held key counts as an edge, so key repeat adds none.
                // Down and up within one frame set both edges and leave GetKey false.
                if (held_.insert(e.key).second) down_.insert(e.key);
            } else if (held_.erase(e.key)) {
                up_.insert(e.key);
            }
            break;
        case Event::Type::Stick:
            stick_ = {e.x, e.y};
            break;
        case Event::Type::Focus:
            if (e.down == focused_) break;
            focused_ = e.down;
            (focused_ ? focusGained_ : focusLost_) = true;
            break;
        case Event::Type::Pointer: {
            Vec2 at{e.x, e.y};
            pointer_ = at;
            if (e.pointer == PointerEvent::Down && !pointerHeld_) {
                pointerHeld_ = true;
                pointerDown_ = true;
            } else if (e.pointer == PointerEvent::Up && pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            if (!world_.paused() || e.pointer == PointerEvent::Up) FeedMaps(e.pointer, at);
            break;
        }
    }
}

void Input::FeedMaps(PointerEvent kind, Vec2 at) {
    // Copy: a callback may create or drop maps.
    std::vector<std::shared_ptr<InputActionMap>> live;
    for (auto& weak : maps_)
        if (auto m = weak.lock()) live.push_back(std::move(m));
    for (auto& m : live) {
        if (!m->enabled()) continue;
        InputAction* touch = m->FindAction("TouchInput");
        InputAction* press = m->FindAction("TouchPress");
        InputAction* position = m->FindAction("TouchPosition");
        // The position goes first, so that press and release callbacks run after TouchPosition has
        // received the new point.
        if (position) position->Change(at);
        if (kind == PointerEvent::Down) {
            if (touch) touch->Press(at);
            // Enabled is asked again because the callback of the first action may have disabled
            // the map.
            if (press && m->enabled()) press->Press(at);
        } else if (kind == PointerEvent::Up) {
            if (touch) touch->Release(at);
            if (press && m->enabled()) press->Release(at);
        } else if (touch) {
            touch->Change(at);
        }
    }
}

bool Input::KeyIn(const std::set<std::string, std::less<>>& keys, std::string_view name) const {
    return keys.find(KeyId(name)) != keys.end();
}

bool Input::GetKey(std::string_view name) const {
    return KeyIn(held_, name);
}
bool Input::GetKeyDown(std::string_view name) const {
    return KeyIn(down_, name);
}
bool Input::GetKeyUp(std::string_view name) const {
    return KeyIn(up_, name);
}

Vec2 Input::move() const {
    if (stick_.x != 0 || stick_.y != 0) {
        float m = stick_.magnitude();
        // Only lengths above 1 are scaled down, so a half-pushed stick keeps its strength: (1, 1)
        // becomes about (0.71, 0.71), (0.5, 0) stays.
        return m > 1 ? stick_ / m : stick_;
    }
    // Opposite keys cancel out, and two keys at right angles are normalized so that diagonals are
    // no faster.
    Vec2 v{};
    if (GetKey("D") || GetKey("Right")) v.x += 1;
    if (GetKey("A") || GetKey("Left")) v.x -= 1;
    if (GetKey("W") || GetKey("Up")) v.y += 1;
    if (GetKey("S") || GetKey("Down")) v.y -= 1;
    return v.magnitude() > 1 ? v.normalized() : v;
}

std::shared_ptr<InputActionMap> Input::CreateTouchMap() {
    auto map = std::make_shared<InputActionMap>("Touch");
    map->AddAction("TouchInput", InputAction::Kind::PassThrough);
    map->AddAction("TouchPress", InputAction::Kind::Button);
    map->AddAction("TouchPosition", InputAction::Kind::Value2);
    // Only a weak pointer is kept: the map lives as long as the caller holds it, and Apply drops
    // the expired entry. The action names must match those FeedMaps looks up.
    maps_.push_back(map);
    return map;
}

void Input::SetWindowSize(int width, int height) {
    // Neither side drops below 1, even for a window reported as 0 x 0.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace host
