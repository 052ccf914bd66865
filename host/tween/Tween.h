// A handle to one running tween (or sequence) and the factories that start them. Handles are
// small values: once the tween has ended or was killed, the handle reads as dead and every call
// on it does nothing, so keeping a stale handle is always safe.
//
//   host::Tween::Move(obj, target, 1.0f).SetEase(host::Ease::InExpo).SetOwner(this).OnComplete([this] { ...
//   });
//
// Tweens that name no ease use OutQuad. A tween takes its start value from its target when it
// starts (after its delay), advances in the Tweens stage of each frame by the frame's scaled
// delta time, and stops quietly (no callbacks) once its target object is destroyed. Callbacks are
// skipped when the owner set by SetOwner has been destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/tween/Ease.h"

namespace host {

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value again
    Yoyo,     // every other loop runs backwards
};
MECH_ENUM_NAMES(LoopType, Restart, Yoyo)

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // Euler angles tweened as numbers, so (0, 720, 0) spins twice
    LocalAxisAdd,   // adds the given Euler angles about the object's own axes
};
MECH_ENUM_NAMES(RotateMode, Fast, FastBeyond360, LocalAxisAdd)

// Limits a look-at tween to turning about one world axis.
enum class AxisConstraint : uint8_t { None, X, Y, Z };
MECH_ENUM_NAMES(AxisConstraint, None, X, Y, Z)

// Anything that names a scene object: the object, its transform, a component on it or a reference.
struct TweenTarget {
    TweenTarget(GameObject& o) : ref(o.ref()) {}
    TweenTarget(GameObject* o) : ref(o ? o->ref() : Ref<GameObject>()) {}
    TweenTarget(Transform& t) : ref(t.gameObject().ref()) {}
    TweenTarget(const Component& c) : ref(c.gameObjectRef()) {}
    TweenTarget(const Ref<GameObject>& r) : ref(r) {}
    Ref<GameObject> ref;
};

class Tween {
public:
    static constexpr int kInfiniteLoops = -1;

    constexpr Tween() = default;
    constexpr Tween(uint32_t index, uint32_t serial) : index_(index), serial_(serial) {}

    // --- transform tweens (world position, local position, rotation, local scale) ---
    static Tween Move(TweenTarget obj, Vec3 to, float duration);
    static Tween MoveX(TweenTarget obj, float to, float duration);
    static Tween MoveY(TweenTarget obj, float to, float duration);
    static Tween MoveZ(TweenTarget obj, float to, float duration);
    static Tween LocalMove(TweenTarget obj, Vec3 to, float duration);
    static Tween LocalMoveX(TweenTarget obj, float to, float duration);
    static Tween LocalMoveY(TweenTarget obj, float to, float duration);
    static Tween LocalMoveZ(TweenTarget obj, float to, float duration);
    // Euler targets in degrees.
    static Tween Rotate(TweenTarget obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(TweenTarget obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Scale(TweenTarget obj, Vec3 to, float duration);
    static Tween Scale(TweenTarget obj, float uniform, float duration);
    // Look at a world point; with an axis constraint only the turn about that axis is made.
    static Tween LookAt(TweenTarget obj, Vec3 point, float duration,
                        AxisConstraint axis = AxisConstraint::None, Vec3 up = Vec3::up());
    // Jumps (world position) to `to`: `numJumps` hops, each rising `power` above the straight line.
    static Tween Jump(TweenTarget obj, Vec3 to, float power, int numJumps, float duration);

    // --- spring effects; each ends exactly where it started ---
    // Swings out by `strength`, then springs back with `vibrato` swings per second (at least two
    // in all); elasticity 0..1 is how far each swing passes back beyond the start.
    static Tween PunchScale(TweenTarget obj, Vec3 strength, float duration, int vibrato = 10,
                            float elasticity = 1);
    static Tween PunchPosition(TweenTarget obj, Vec3 strength, float duration, int vibrato = 10,
                               float elasticity = 1, bool snapping = false);
    // Random jolts up to `strength` on each axis, `vibrato` per second (at least two in all);
    // randomness 0..180 is how far in degrees each jolt may turn away from the reverse of the last.
    // Uses the world's seeded random source. Local position or local scale.
    static Tween ShakePosition(TweenTarget obj, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(TweenTarget obj, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeScale(TweenTarget obj, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(TweenTarget obj, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);

    // --- values through a getter and a setter (float, int, Vec3, Color) ---
    // The tween has no target object: bind it with SetOwner (or SetTarget) so that it stops when
    // what the setter writes is gone.
    template <class T>
    requires(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec3> ||
             std::is_same_v<T, Color>) static Tween
        To(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        return MakeValue(std::move(getter), std::move(setter), to, duration);
    }
    // Colour and alpha fades through a getter and a setter (a material, a UI image, a camera...).
    static Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                         float duration);
    static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                      float duration);
    // Colour and alpha fades of a colour member of a component; stop when the component is gone.
    template <class C>
    requires std::is_base_of_v<Component, C>
    static Tween ToColor(C& component, Color C::*member, Color to, float duration) {
        Ref<C> ref(&component);
        return ToColor([ref, member] { return ref.alive() ? ref.Get()->*member : Color{}; },
                       [ref, member](Color c) {
                           if (C* p = ref.Get()) p->*member = c;
                       },
                       to, duration)
            .SetOwnerLink(component.Self());
    }
    template <class C>
    requires std::is_base_of_v<Component, C>
    static Tween Fade(C& component, Color C::*member, float alpha, float duration) {
        Ref<C> ref(&component);
        return Fade([ref, member] { return ref.alive() ? ref.Get()->*member : Color{}; },
                    [ref, member](Color c) {
                        if (C* p = ref.Get()) p->*member = c;
                    },
                    alpha, duration)
            .SetOwnerLink(component.Self());
    }

    // --- settings (chainable; ignored on a dead handle) ---
    Tween SetEase(Ease ease) const;
    // Back curves: the overshoot (1.70158 by default).
    Tween SetEase(Ease ease, float overshoot) const;
    Tween SetDelay(float seconds) const;
    // count: number of runs, kInfiniteLoops (-1) for endless; 0 and 1 both mean once.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetId(int id) const;
    Tween SetId(std::string_view id) const;
    // The component that asked: callbacks do not run once it has been destroyed.
    Tween SetOwner(const Component* owner) const;
    Tween SetOwner(const Component& owner) const { return SetOwner(&owner); }
    Tween SetOwner(Ref<Component> owner) const;
    // Binds a target-less tween (value, colour) to an object: it stops once that is destroyed.
    Tween SetTarget(TweenTarget obj) const;
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // Runs from the given value to the value the target has when the tween starts.
    Tween From() const;
    Tween OnStart(std::function<void()> fn) const;
    Tween OnUpdate(std::function<void()> fn) const;
    Tween OnComplete(std::function<void()> fn) const;

    // --- control ---
    void Pause() const;
    void Play() const;
    // Stops without completing; no callbacks run.
    void Kill() const;
    // Jumps to the end: the end value is applied and the completion callback runs.
    void Complete() const;

    // --- queries ---
    bool IsActive() const;   // neither ended nor killed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // one loop, without the delay; 0 when dead
    float Elapsed() const;   // seconds into the current loop; 0 when dead
    int CompletedLoops() const;
    uint32_t index() const { return index_; }
    uint32_t serial() const { return serial_; }
    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween SetOwnerLink(Ref<Component> link) const;
    static Tween MakeValue(std::function<float()> g, std::function<void(float)> s, float to, float d);
    static Tween MakeValue(std::function<int()> g, std::function<void(int)> s, int to, float d);
    static Tween MakeValue(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 to, float d);
    static Tween MakeValue(std::function<Color()> g, std::function<void(Color)> s, Color to, float d);

    uint32_t index_ = 0;
    uint32_t serial_ = 0;  // 0: no tween
};

}  // namespace host
