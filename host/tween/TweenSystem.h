// The tweens of one world: a pool of plain tween records updated in the world's Tweens stage.
// Game code uses Tween, Sequence and Tweens; this is their engine.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/World.h"
#include "host/tween/Ease.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"

namespace host {

class TweenSystem : public WorldExtension {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current world's system, made on first use; or nullptr when it has none.
    static TweenSystem& Current();
    static TweenSystem* CurrentOrNull();

    enum class Kind : uint8_t {
        Move,
        LocalMove,
        Rotate,
        LocalRotate,
        Scale,
        PunchScale,
        PunchPosition,
        ShakeScale,
        ShakePosition,
        Jump,
        LookAt,
        Float,
        Int,
        Vector,
        Color,
        Alpha,
        Sequence,
    };

    // One tween; plain data, reused from a free list. What every update reads comes first.
    struct Record {
        uint32_t serial = 0;  // 0: free
        Kind kind = Kind::Move;
        Ease ease = kDefaultEase;
        uint8_t axes = 7;  // components a move or scale writes: x 1, y 2, z 4
        LoopType loopType = LoopType::Restart;
        bool started = false;
        bool paused = false;
        bool killWithOwner = false;  // the owner's death ends the tween (value tweens)
        bool childDone = false;      // in a sequence: its completion has run this loop
        int32_t extras = -1;         // callbacks and accessors
        int32_t parent = -1;         // the sequence that drives it
        Handle target;               // scene object, or none
        Handle link;                 // component whose death ends the tween, or none
        double elapsed = 0;          // into the current loop
        float duration = 0;
        float delay = 0;
        int loops = 1;  // -1 endless
        int loopsDone = 0;
        Vec3 start{}, end{};
        // --- read when starting, by the rarer kinds, or by controls ---
        Handle owner;  // component whose death skips callbacks, or none
        RotateMode rotateMode = RotateMode::Fast;
        AxisConstraint axis = AxisConstraint::None;
        bool from = false;
        bool relative = false;
        bool snapping = false;
        bool fadeOut = true;
        bool hasIntId = false;
        float startW = 0, endW = 0;  // fourth component of colours
        Vec3 strength{};             // punch, shake; look-at up vector
        float power = 0;             // jump power, punch elasticity, shake randomness
        float overshoot = 1.70158f;
        int count = 0;      // jumps, vibrato
        uint32_t seed = 0;  // shake pattern
        Quat q0{}, q1{};    // rotations
        int32_t intId = 0;
        uint32_t stringId = 0;  // 0: none
        int32_t sequence = -1;  // its timeline, when kind == Sequence
        uint32_t parentSerial = 0;
    };

    // Callbacks and accessors, only for tweens that set them.
    struct Extras {
        std::function<void()> onStart, onUpdate, onComplete;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<Vec3()> getVec;
        std::function<void(Vec3)> setVec;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        void Reset();
    };

    struct SequenceItem {
        double at = 0;
        uint32_t index = 0;   // tween, or callback slot
        uint32_t serial = 0;  // 0 for a callback
        bool fired = false;   // callback: has run this loop
    };
    struct Timeline {
        std::vector<SequenceItem> items;
        double duration = 0;
        double lastStart = 0;
        bool sorted = true;
    };

    // --- making tweens ---
    Tween Create(Kind kind, Ref<GameObject> target, float duration);
    Record* Get(Tween t);
    Extras& ExtrasOf(Tween t);  // made on first use; t must be alive
    uint32_t InternId(std::string_view id);

    // --- sequences ---
    Sequence CreateSequence();
    bool AddToSequence(Sequence seq, Tween child, double at, bool join);
    bool AddCallback(Sequence seq, std::function<void()> fn, double at);
    void AddInterval(Sequence seq, double seconds);

    // --- control ---
    void Update(float dt);
    void Kill(Tween t);
    void Complete(Tween t);
    int KillAll();
    int KillById(int id);
    int KillById(std::string_view id);
    int KillTweensOf(Handle target);
    int SetPausedById(int id, bool paused);
    int SetPausedById(std::string_view id, bool paused);
    void SetCapacity(int tweens, int sequences);
    int ActiveCount() const { return live_; }
    World& world() { return world_; }

private:
    struct ActiveEntry {
        uint32_t index;
        uint32_t serial;
    };
    class CallbackScope;

    bool Valid(uint32_t i, uint32_t serial) const {
        return i < records_.size() && records_[i].serial == serial;
    }
    void Release(uint32_t i);
    void FlushReleases();
    bool OwnerAlive(const Record& r) const;
    bool LinksAlive(const Record& r) const;
    // false when the tween must end quietly (its target or link is gone)
    bool Start(uint32_t i);
    void Apply(uint32_t i, float u, GameObject* obj);
    void Advance(uint32_t i, double dt);
    void EvaluateTimeline(uint32_t seqIndex, double pos);
    void EvaluateChild(uint32_t child, double local, bool forward);
    float Progress(const Record& r) const;
    void Fire(uint32_t i, std::function<void()> Extras::*which);
    template <class Pred>
    int KillWhere(Pred pred);
    template <class Pred>
    int PauseWhere(Pred pred, bool paused);

    World& world_;
    int hookId_ = 0;
    std::vector<Record> records_;
    std::vector<uint32_t> freeRecords_;
    std::vector<ActiveEntry> active_;  // in creation order
    std::deque<Extras> extras_;        // stable: a running callback is never moved
    std::vector<uint32_t> freeExtras_;
    std::vector<uint32_t> releasedExtras_;  // freed once no callback is running
    std::deque<std::function<void()>> callbacks_;
    std::vector<uint32_t> freeCallbacks_;
    std::vector<uint32_t> releasedCallbacks_;
    std::vector<Timeline> timelines_;
    std::vector<uint32_t> freeTimelines_;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> stringIds_;
    int live_ = 0;
    int callbackDepth_ = 0;
    bool released_ = false;  // since the last compaction of active_
};

}  // namespace host
