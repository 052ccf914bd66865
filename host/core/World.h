// The world: owns every scene object and component, the loaded scenes, the frame's stages and
// the clock. One world is current at a time (tests make their own); references resolve in it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/GameObject.h"
#include "host/core/Random.h"
#include "host/core/Ref.h"
#include "host/core/Time.h"

namespace host {

struct Scene {
    int id = 0;
    std::string name;
    bool loaded = true;
    // Template storage: its objects never run hooks, are not found and not dumped.
    bool storage = false;
    std::vector<GameObject*> roots;
};

// Stages that other host systems plug into; the order of one frame is:
//   Input, begin hooks, fixed steps (fixed ticks, then Physics hooks), ticks, Routines, Tweens,
//   after-frame ticks, EndOfFrame, deferred destruction, Render.
enum class Stage { Input, Physics, Routines, Tweens, EndOfFrame, Render, Count };
MECH_ENUM_NAMES(Stage, Input, Physics, Routines, Tweens, EndOfFrame, Render)

// Per-world state of a system built on the core (tweens, routines): made on first use through
// World::Extension<T>() and destroyed with the world, after its objects are gone.
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
};

namespace detail {
template <class T>
inline constexpr char kExtensionKey = 0;  // its address identifies T
}  // namespace detail

class World {
public:
    static constexpr int kDontDestroyOnLoadScene = 0;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- objects ---
    // A new active object in the parent's scene (or the active scene for a root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& CreateObjectInScene(std::string name, int sceneId);
    // Deep copy of an object tree with every component's fields; references inside the tree
    // point to the copies. The copy keeps its local pose under `parent`.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Takes effect at the end of the frame, or `delay` seconds later; children go too.
    void Destroy(GameObject& obj, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    void DontDestroyOnLoad(GameObject& obj);
    // Stops a component whose code failed: logged with its object's path and class, disabled
    // for good, no more hooks but the destruction hook (see host/core/Fault.h).
    void Fault(Component& c, std::string_view what);
    // Told of every component that stops on a fault, once it is logged (bug reports).
    void SetFaultObserver(std::function<void(Component&, std::string_view)> fn) {
        faultObserver_ = std::move(fn);
    }
    // Moves a root object to another scene.
    void MoveToScene(GameObject& obj, int sceneId);
    // The same for many roots at once, in their order, in time linear in the scenes' roots.
    void MoveToScene(std::span<GameObject* const> roots, int sceneId);

    // Holds back creation hooks of everything created while alive; on release they run in
    // execution order. Loading a scene or a template uses it so hooks see complete content.
    class InitBatch {
    public:
        explicit InitBatch(World& w);
        ~InitBatch();
        InitBatch(const InitBatch&) = delete;
        InitBatch& operator=(const InitBatch&) = delete;

    private:
        World& world_;
    };

    // --- scenes ---
    Scene& CreateScene(std::string name, bool storage = false);
    Scene* scene(int id);
    Scene& activeScene();
    void SetActiveScene(int id);
    // A new scene becomes active and every other loaded scene (but the one that survives
    // loads and template storage) is unloaded: its objects are destroyed.
    Scene& LoadScene(std::string name);
    void UnloadScene(int id);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    using SceneChangedFn = std::function<void(const Scene& previous, const Scene& next)>;
    int AddActiveSceneChanged(SceneChangedFn fn);
    void RemoveActiveSceneChanged(int id);

    // --- queries over loaded scenes (template storage excluded), in hierarchy order ---
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](GameObject& o) {
            if (T* t = o.GetComponent<T>()) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitObjects(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // An active object by path "Root/Child", or nullptr.
    GameObject* Find(std::string_view path);
    // Every object of the loaded scenes, depth first; f (bool(GameObject&)) returns false to
    // stop. f is called through a plain pointer: a visit makes no function object.
    template <class F>
    void VisitObjects(bool includeInactive, F&& f) {
        using Fn = std::remove_reference_t<F>;
        VisitObjectsWith(
            includeInactive, [](void* fn, GameObject& o) -> bool { return (*static_cast<Fn*>(fn))(o); },
            const_cast<void*>(static_cast<const void*>(&f)));
    }
    size_t objectCount() const { return liveObjects_; }
    size_t componentCount() const { return liveComponents_; }
    // Entries of the per-frame hook lists (a component counts once per hook its class uses),
    // for tests and benchmarks.
    size_t hookEntryCount() const {
        return hookOrdered_[0].size() + hookOrdered_[1].size() + hookOrdered_[2].size() +
               pendingHooked_.size();
    }

    // --- frame ---
    // Runs one frame of `unscaledDelta` seconds through every stage. At a time scale above 1 the
    // frame is run as that many frames (rounded up, at most kMaxFramePieces) of `unscaledDelta`
    // split evenly, so that each simulated frame is no longer than the frame asked for.
    void Frame(float unscaledDelta);
    static constexpr int kMaxFramePieces = 100;
    // Calls of Frame so far (time().frameCount counts the frames run, pieces included): the
    // length of a run as a recording replays it.
    int64_t framesAsked() const { return framesAsked_; }
    int AddStageHook(Stage stage, int order, std::function<void()> fn);
    void RemoveStageHook(int id);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    int maxFixedStepsPerFrame = 8;

    // Paused, a frame plays only its input (devices, the timeline, UI clicks) and its render
    // hooks: simulated time, begin hooks, fixed steps and physics, ticks, routines, navigation,
    // tweens, animators and destruction hold, and go on from where they stood once unpaused.
    // The unscaled clock and the frame count still run. Pausing during the input stage holds
    // the rest of that frame already.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // A request to end the run after this frame (the loop driver reads it).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The quit notice to every component, then every object destroyed. Runs once.
    void Quit();
    bool quitting() const { return quitting_; }

    // --- extensions ---
    // The world's instance of T (constructed from the world on first use).
    template <class T>
    T& Extension() {
        static_assert(std::is_base_of_v<WorldExtension, T>);
        if (T* t = FindExtension<T>()) return *t;
        auto owned = std::make_unique<T>(*this);
        T& made = *owned;
        extensions_.push_back({&detail::kExtensionKey<T>, std::move(owned)});
        return made;
    }
    // The world's instance of T, or nullptr when nothing has used it yet.
    template <class T>
    T* FindExtension() const {
        for (const auto& e : extensions_)
            if (e.key == &detail::kExtensionKey<T>) return static_cast<T*>(e.ext.get());
        return nullptr;
    }

    // --- resolution (used by Ref) ---
    GameObject* Resolve(Handle h) const {
        if (h.slot >= objects_.size()) return nullptr;
        const ObjectSlot& s = objects_[h.slot];
        return s.serial == h.serial ? s.ptr : nullptr;
    }
    // Asks the processor to fetch the slot of h ahead of a Resolve (loops over many handles).
    void PrefetchSlot(Handle h) const {
        if (h.slot < objects_.size()) __builtin_prefetch(&objects_[h.slot]);
    }
    Component* ResolveComponent(Handle h) const {
        if (h.slot >= components_.size()) return nullptr;
        const ComponentSlot& s = components_[h.slot];
        return s.serial == h.serial ? s.ptr : nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct ObjectSlot {
        GameObject* ptr = nullptr;
        uint32_t serial = 0;
    };
    struct ComponentSlot {
        Component* ptr = nullptr;
        uint32_t serial = 0;
    };
    struct StageHook {
        int id;
        int order;
        std::shared_ptr<const std::function<void()>> fn;  // shared: a running hook outlives its removal
    };
    struct ExtensionSlot {
        const void* key;
        std::unique_ptr<WorldExtension> ext;
    };
    struct Delayed {
        double due;
        Ref<GameObject> obj;
        Ref<Component> comp;
    };

    // Instantiate's lists, kept from one copy to the next so that copying a template allocates
    // only the copy itself.
    struct CloneScratch;
    GameObject& CloneTree(const GameObject& src, GameObject* dstParent, CloneScratch& scratch);

    GameObject& NewObject(std::string name, int sceneId);
    Component* Attach(GameObject& obj, std::unique_ptr<Component> c, const ComponentType& type);
    void SetObjectScene(GameObject& obj, int sceneId);
    void DetachFromParentOrScene(GameObject& obj);
    void SetParent(GameObject& obj, GameObject* parent, bool worldPositionStays);
    void ApplyActive(GameObject& obj, bool wasActive);
    void CollectComponents(GameObject& obj, std::vector<Component*>& out);
    void Activate(std::vector<Component*>& comps);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void ComponentEnabledChanged(Component& c);
    void MergePending();
    void DropStaleHooks();
    void MergeSorted(std::vector<Component*>& list, const std::vector<Component*>& newcomers);
    // Takes the dead (sorted by ByOrder) out of a list sorted the same way.
    static void EraseSorted(std::vector<Component*>& list, const std::vector<Component*>& dead);
    void RunBegins();
    void FramePiece(float unscaledDelta);  // one frame through every stage
    int framePieces_ = 1;                  // what Frame splits its frame into
    int64_t framesAsked_ = 0;
    void RunHooks(Stage stage);
    void RunDestruction();
    void Finalize(std::vector<GameObject*>& objects, std::vector<Component*>& comps);
    void MarkDestroying(GameObject& obj);
    static bool ByOrder(const Component* a, const Component* b);
    bool IsStorage(const GameObject& obj) const;

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    size_t liveObjects_ = 0;
    size_t liveComponents_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    int activeScene_ = 1;
    int nextSceneId_ = 0;
    std::vector<std::pair<int, SceneChangedFn>> sceneChanged_;
    int nextListenerId_ = 1;

    std::vector<Component*> ordered_;  // every live component, by (order, creation)
    // The live components whose class uses a per-frame hook, one list per FrameHook bit, in the
    // order of ordered_: template storage and inactive or disabled components stay out.
    std::vector<Component*> hookOrdered_[3];
    std::vector<Component*> pendingHooked_;   // gone live since the last merge
    size_t staleHooked_ = 0;                  // in the hook lists but no longer live
    std::vector<Component*> pendingOrdered_;  // created since the last merge
    std::vector<Component*> pendingBegin_;
    std::vector<Component*> pendingInit_;
    int initBatchDepth_ = 0;

    static void CollectTree(GameObject* o, std::vector<GameObject*>& out);
    using VisitFn = bool (*)(void* fn, GameObject& o);
    void VisitObjectsWith(bool includeInactive, VisitFn visit, void* fn);
    static bool VisitTree(GameObject& o, bool includeInactive, VisitFn visit, void* fn);

    std::unique_ptr<CloneScratch> cloneScratch_;
    // Lists of a frame's stages, kept from frame to frame so that a running game allocates none.
    struct DestroyScratch {
        std::vector<GameObject*> objs, tree, deadObjects;
        std::vector<Component*> comps, all, deadComps;
    };
    DestroyScratch destroyScratch_;
    std::vector<Delayed> dueScratch_;
    std::vector<Component*> beginScratch_;
    std::vector<Component*> mergeScratch_;
    std::vector<Component*> hookScratch_;
    // Component lists for activation batches and objects switched on or off, handed out in turn.
    std::vector<std::vector<Component*>> spareInitLists_;

    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Delayed> delayed_;

    std::vector<StageHook> hooks_[static_cast<int>(Stage::Count)];
    int nextHookId_ = 1;

    Time time_;
    double fixedAccumulator_ = 0;
    Random random_;
    uint64_t nextSeq_ = 1;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool quitDone_ = false;
    World* previous_ = nullptr;
    std::vector<ExtensionSlot> extensions_;
    std::function<void(Component&, std::string_view)> faultObserver_;
};

// Shorthands on the current world.
inline void Destroy(GameObject& obj, float delay = 0) {
    World::Current().Destroy(obj, delay);
}
inline void Destroy(Component& c, float delay = 0) {
    World::Current().Destroy(c, delay);
}
inline void Destroy(const Ref<GameObject>& obj, float delay = 0) {
    if (GameObject* o = obj.Get()) World::Current().Destroy(*o, delay);
}
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
inline const Time& GetTime() {
    return World::Current().time();
}

}  // namespace host
