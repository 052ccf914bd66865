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

    // What every frame's update of a tween reads and writes, one cache line per tween; by slot,
    // like the records. The values it works with are packed by kind when the tween starts
    // (see Pack in the source): start and end values, or rotations, or a start value and a
    // spring's settings.
    struct alignas(64) Hot {
        uint32_t serial = 0;  // 0: free
        Kind kind = Kind::Move;
        Ease ease = kDefaultEase;
        uint8_t flags = 0;   // Flag bits
        uint8_t mode = 7;    // moves and scales: the axes written (x 1, y 2, z 4); rotations: RotateMode
        Handle target;       // scene object, or none
        double elapsed = 0;  // into the current loop
        float duration = 0;
        int32_t loopsDone = 0;
        Vec3 a{}, b{};
        float a4 = 0, b4 = 0;
    };
    static_assert(sizeof(Hot) == 64);
    enum Flag : uint8_t {
        kStarted = 1,
        kPaused = 2,
        kChild = 4,       // driven by its sequence
        kYoyo = 8,        // LoopType::Yoyo
        kWatched = 16,    // a link or an owner whose death ends it: checked every frame
        kCallbacks = 32,  // has start, update or completion callbacks
        kSnapping = 64,
    };

    // The rest of a tween: its settings as given, callbacks, ids and sequence bookkeeping.
    struct Record {
        int32_t parent = -1;  // the sequence that drives it
        uint32_t parentSerial = 0;
        Handle link;   // component whose death ends the tween, or none
        Handle owner;  // component whose death skips callbacks, or none
        float delay = 0;
        float overshoot = 1.70158f;
        int loops = 1;               // -1 endless
        bool killWithOwner = false;  // the owner's death ends the tween (value tweens)
        bool childDone = false;      // in a sequence: its completion has run this loop
        RotateMode rotateMode = RotateMode::Fast;
        AxisConstraint axis = AxisConstraint::None;
        uint8_t axes = 7;  // components a move or scale writes: x 1, y 2, z 4
        bool from = false;
        bool relative = false;
        bool snapping = false;
        bool fadeOut = true;
        bool hasIntId = false;
        Vec3 start{}, end{};         // as given, then as worked out when starting
        float startW = 0, endW = 0;  // fourth component of colours
        Vec3 strength{};             // punch, shake; look-at up vector
        float power = 0;             // jump power, punch elasticity, shake randomness
        int count = 0;               // jumps, vibrato
        uint32_t seed = 0;           // shake pattern
        Quat q0{}, q1{};             // rotations
        int32_t intId = 0;
        uint32_t stringId = 0;  // 0: none
        int32_t sequence = -1;  // its timeline, when kind == Sequence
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
    Hot& HotOf(Tween t) { return hot_[t.index()]; }  // t must be alive
    // Brings the per-frame flags in line with the record (owner, link, callbacks).
    void Refresh(Tween t);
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

    bool Valid(uint32_t i, uint32_t serial) const { return i < hot_.size() && hot_[i].serial == serial; }
    void Release(uint32_t i);
    void FlushReleases();
    bool OwnerAlive(const Record& r) const;
    bool LinksAlive(uint32_t i) const;
    // false when the tween must end quietly (its target or link is gone)
    bool Start(uint32_t i);
    void Pack(uint32_t i);
    float Eased(uint32_t i, const Hot& h, float u) const;
    void Apply(uint32_t i, float u, GameObject* obj);
    void ApplyValue(uint32_t i, float e);
    void ApplyRare(uint32_t i, float e, float u, Transform& tf);
    void Advance(uint32_t i, double dt);
    void Run(uint32_t i, double dt, GameObject* obj);
    bool Wrap(Hot& h, uint32_t i);
    void Finish(uint32_t i, bool done);
    void FireAfterStep(uint32_t i, bool done);
    void EvaluateTimeline(uint32_t seqIndex, double pos);
    void EvaluateChild(uint32_t child, double local, bool forward);
    static float Progress(const Hot& h);
    void Fire(uint32_t i, std::function<void()> Extras::*which);
    template <class Pred>
    int KillWhere(Pred pred);
    template <class Pred>
    int PauseWhere(Pred pred, bool paused);

    World& world_;
    int hookId_ = 0;
    std::vector<Hot> hot_;
    std::vector<Record> records_;
    std::vector<int32_t> extrasOf_;  // by slot: its callbacks and accessors in extras_, or -1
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
