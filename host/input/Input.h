// The player's input for one world: keyboard keys polled by SDL key name ("Q", "F6", "Space",
// "Left"), the primary pointer (first touch or left mouse button) in window pixels with the
// origin top-left, "Touch" action maps, and a two-axis move input (WASD / arrows, or a stick).
//
// Every source -- the window's SDL events, the scripted timeline, the console -- only queues
// events: QueueKey, QueuePointer, QueueStick, QueueKeyPress, QueueTap, QueueFocus. Queued events apply in
// the order queued at the start of the next frame (Stage::Input), so a frame sees one
// consistent state. An Input must not outlive its World.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/input/InputActionMap.h"

namespace host {

class World;

enum class PointerEvent { Down, Move, Up };
MECH_ENUM_NAMES(PointerEvent, Down, Move, Up)

class Input {
public:
    // Stage::Input order at which queued events apply; scripted sources queue before it.
    static constexpr int kApplyOrder = 0;

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input attached to the world (nullptr when it has none).
    static Input* Of(const World& world);
    static Input* Current();

    // --- queueing (applied at the start of the next frame) ---
    void QueueKey(std::string_view name, bool down);
    void QueuePointer(PointerEvent kind, float x, float y);
    // A controller stick, -1 to 1 per axis (x right, y forward); (0, 0) hands back to the keys.
    void QueueStick(float x, float y);
    // Down in the next frame, up in the frame after.
    void QueueKeyPress(std::string_view name);
    void QueueTap(float x, float y);
    // The window gained or lost the keyboard focus (an app going to the background on a phone).
    void QueueFocus(bool focused);

    // --- keyboard (names compare case-insensitively) ---
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // --- primary pointer ---
    Vec2 pointerPosition() const { return pointer_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }

    // --- window focus ---
    bool hasFocus() const { return focused_; }
    // The focus went away, or came back, in this frame.
    bool GetFocusLost() const { return focusLost_; }
    bool GetFocusGained() const { return focusGained_; }

    // WASD / arrow keys, or the stick when it is off centre; length at most 1.
    Vec2 move() const;

    // A new "Touch" map ("TouchInput" pass-through, "TouchPress" button, "TouchPosition" two
    // floats) fed from the primary pointer while the returned pointer is held and enabled.
    // While the world is paused the maps get releases only, so a touch on a pause panel moves
    // nothing in the game and a finger lifted during the pause is not left held.
    std::shared_ptr<InputActionMap> CreateTouchMap();

    // Window size in pixels (default 540x960).
    void SetWindowSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Applies the queued events; the world's Stage::Input hook calls it.
    void Apply();

    // How key names are compared: lower case ("Space", "space" and "SPACE" are one key).
    static std::string KeyId(std::string_view name);

    // One queued event. A key event's `key` is its KeyId; `down` is also the focus gained.
    struct Event {
        enum class Type { Key, Pointer, Stick, Focus } type = Type::Key;
        std::string key;
        bool down = false;
        bool releaseNextFrame = false;
        PointerEvent pointer = PointerEvent::Move;
        float x = 0, y = 0;
    };
    // Told every event as it applies, in order, releases of one-frame presses included (a
    // recording of the run's input); empty to stop.
    void SetObserver(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }

private:
    void ApplyEvent(const Event& e);
    void FeedMaps(PointerEvent kind, Vec2 at);
    bool KeyIn(const std::set<std::string, std::less<>>& keys, std::string_view name) const;

    World& world_;
    int hook_ = 0;
    std::vector<Event> queue_;
    std::vector<Event> nextFrame_;  // releases of one-frame presses and taps
    std::set<std::string, std::less<>> held_, down_, up_;
    Vec2 pointer_{};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    bool focused_ = true, focusLost_ = false, focusGained_ = false;
    Vec2 stick_{};
    int width_ = 540, height_ = 960;
    std::vector<std::weak_ptr<InputActionMap>> maps_;
    std::function<void(const Event&)> observer_;
};

}  // namespace host
