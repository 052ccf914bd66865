/*
 * Runs a game world: it owns objects, components and scenes, drives component hooks frame by
 * frame, and tears everything down. Objects and components sit in slot tables, where a slot number
 * plus serial forms the handle that references resolve through. Creating, enabling or switching on
 * a component puts it on pending lists; FramePiece begins the waiting ones, then merges the rest
 * into sorted lists before each round of ticks. Destroy only marks and queues, and RunDestruction
 * runs the last hooks and frees memory near the end of the frame. The newest World is the current
 * one, and free functions reach it through one global pointer.
 */
#include "host/core/World.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "host/core/Fault.h"
#include "host/core/Log.h"

namespace host {

namespace {
World* g_current = nullptr;
uint32_t g_nextSerial = 1;  // unique for the whole process, so old handles never alias

// Serial 0 is what an emptied slot holds, so the counter steps over it on wrapping: after
// 4294967295 comes 1.
uint32_t NextSerial() {
    uint32_t s = g_nextSerial++;
    if (g_nextSerial == 0) g_nextSerial = 1;
    return s;
}
}  // namespace

namespace detail {
// With no world current, a handle resolves to null rather than failing, so references can be
// tested outside a world's lifetime.
GameObject* ResolveObject(Handle h) {
    return g_current ? g_current->Resolve(h) : nullptr;
}
Component* ResolveComponent(Handle h) {
    return g_current ? g_current->ResolveComponent(h) : nullptr;
}
Handle HandleOf(const GameObject* obj) {
    return obj->handle();
}
Handle HandleOf(const Component* c) {
    return c->handle();
}
void ThrowDeadReference(const char* what) {
    throw DeadReference(std::string("dereferenced an ") + what);
}
}  // namespace detail

// Worlds nest like a stack: each remembers the one it displaced and puts it back when destroyed,
// so they must be destroyed in reverse order of creation.
World::World() : previous_(g_current) {
    g_current = this;
    // Scene ids are handed out in order of creation, and kDontDestroyOnLoadScene is a fixed id, so
    // this scene has to be made before any other.
    auto& ddol = CreateScene("DontDestroyOnLoad");
    (void)ddol;
    activeScene_ = CreateScene("Untitled").id;
}

World::~World() {
    Quit();
    // Whatever Quit left (nothing, normally) goes without hooks.
    for (auto& slot : objects_) {
        // Starting from roots reaches each remaining tree from its top. The tree is gathered first
        // and its components are deleted before its objects, so a component's owner still exists
        // while the component is destroyed.
        if (slot.ptr && !slot.ptr->parent_) {
            std::vector<GameObject*> objs;
            std::vector<Component*> comps;
            std::function<void(GameObject*)> collect = [&](GameObject* o) {
                objs.push_back(o);
                for (Component* c : o->components_) comps.push_back(c);
                for (GameObject* ch : o->children_) collect(ch);
            };
            collect(slot.ptr);
            for (Component* c : comps) delete c;
            for (GameObject* o : objs) delete o;
        }
    }
    // Newest first, so a system may rely on one made before it.
    while (!extensions_.empty()) extensions_.pop_back();
    // Done last, so that this world is still current for the hooks Quit runs and for the
    // destructors above.
    g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no current world");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, int sceneId) {
    // Gives the object a slot and a handle but links it nowhere: the caller must add it to a
    // parent's children or a scene's roots, or no tree walk will find it.
    auto* obj = new GameObject();
    obj->name_ = std::move(name);
    uint32_t slot;
    // The slot freed last is reused first. It gets a new serial, so a handle of the former
    // occupant differs from the new one even though the slot number is the same.
    if (!freeObjects_.empty()) {
        slot = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.push_back({});
    }
    uint32_t serial = NextSerial();
    objects_[slot] = {obj, serial};
    obj->handle_ = {slot, serial};
    obj->sceneId_ = sceneId;
    ++liveObjects_;
    return *obj;
}

// A child takes its scene from the parent and is not listed among the scene's roots; only a
// parentless object goes there, in the active scene.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
    GameObject& obj = NewObject(std::move(name), parent ? parent->sceneId_ : activeScene_);
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
    } else {
        scene(obj.sceneId_)->roots.push_back(&obj);
    }
    return obj;
}

GameObject& World::CreateObjectInScene(std::string name, int sceneId) {
    Scene* s = scene(sceneId);
    // An unknown scene id falls back to the active scene, so the call still yields an object.
    if (!s) s = &activeScene();
    GameObject& obj = NewObject(std::move(name), s->id);
    s->roots.push_back(&obj);
    return obj;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    // Returns null, after logging, for a type that cannot be made without arguments; callers have
    // to allow for that.
    if (!type.create) {
        Log::Error("cannot create component " + type.name + ": it has no default constructor");
        return nullptr;
    }
    return AddComponent(type.create(), type);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    return World::Current().Attach(*this, std::move(c), type);
}

// Takes ownership of the component, files it under a slot and, when the object is active, starts
// its hooks. The type is kept by address, so it must outlive the component.
Component* World::Attach(GameObject& obj, std::unique_ptr<Component> owned, const ComponentType& type) {
    Component* c = owned.release();
    c->owner_ = &obj;
    c->type_ = &type;
    // The sequence number breaks ties in ByOrder, so components of equal execution order run in
    // the order they were attached.
    c->seq_ = nextSeq_++;
    uint32_t slot;
    if (!freeComponents_.empty()) {
        slot = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        slot = static_cast<uint32_t>(components_.size());
        components_.push_back({});
    }
    uint32_t serial = NextSerial();
    components_[slot] = {c, serial};
    c->handle_ = {slot, serial};
    ++liveComponents_;
    obj.components_.push_back(c);
    // It joins ordered_ only at the next MergePending, because inserting here could disturb a list
    // that is being walked by the hook that added the component.
    pendingOrdered_.push_back(c);
    // A component added to a dying object is marked as dying too and is never activated, so it
    // gets no OnInit.
    if (obj.destroying_) {
        c->destroying_ = true;
    } else if (obj.activeInHierarchy()) {
        // Inside an InitBatch the hooks wait, so that a whole tree is in place before the first
        // OnInit can look at it.
        if (initBatchDepth_ > 0) {
            pendingInit_.push_back(c);
        } else {
            Activate(c);
        }
    }
    return c;
}

bool World::IsStorage(const GameObject& obj) const {
    for (const auto& s : scenes_)
        if (s->id == obj.sceneId_) return s->storage;
    return false;
}

// An object is active when it and every ancestor are switched on and the root's scene is not a
// storage scene. Objects in storage therefore keep their own flags yet run no hooks.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
        if (!o->parent_) return !World::Current().IsStorage(*o);
    }
    return false;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // The old state must be read before the flag changes; ApplyActive compares it with the new one
    // and does nothing if an inactive ancestor hides the difference.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    World::Current().ApplyActive(*this, was);
}

// Skips children that are switched off themselves: they were inactive before the change and stay
// so after it. The starting object is not tested, since its own flag may be the one just cleared.
void World::CollectComponents(GameObject& obj, std::vector<Component*>& out) {
    for (Component* c : obj.components_) out.push_back(c);
    for (GameObject* ch : obj.children_)
        if (ch->activeSelf_) CollectComponents(*ch, out);
}

// Call this after any change of flag, parent or scene, with the state from before it. Hooks run
// only if the effective state really flipped.
void World::ApplyActive(GameObject& obj, bool wasActive) {
    bool now = obj.activeInHierarchy();
    if (now == wasActive) return;
    // A spare list (hooks may switch other objects meanwhile): switching allocates nothing.
    std::vector<Component*> comps;
    if (!spareInitLists_.empty()) {
        comps.swap(spareInitLists_.back());
        spareInitLists_.pop_back();
    }
    CollectComponents(obj, comps);
    if (now) {
        if (initBatchDepth_ > 0) {
            for (Component* c : comps) pendingInit_.push_back(c);
        } else {
            Activate(comps);
        }
    } else {
        for (Component* c : comps) Deactivate(c);
    }
    // The emptied list goes back with its capacity for the next switch. Nested switches each take
    // their own, so the pool grows only to the deepest nesting met.
    comps.clear();
    spareInitLists_.push_back(std::move(comps));
}

// Execution order first, then age: orders 0, 5, 0 attached in that sequence run as first, third,
// second. The sorted lists are searched with this comparison, so a type's executionOrder must not
// change while components of it are listed.
bool World::ByOrder(const Component* a, const Component* b) {
    int oa = a->type_->executionOrder, ob = b->type_->executionOrder;
    return oa != ob ? oa < ob : a->seq_ < b->seq_;
}

void World::Activate(std::vector<Component*>& comps) {
    std::sort(comps.begin(), comps.end(), ByOrder);  // a total order: as stable as stable_sort
    for (Component* c : comps) Activate(c);
}

// Brings one component to life: OnInit once in its lifetime, then OnEnabled on each change to
// live, then a place in the queue for OnBegin. It may be called at any time, as it does nothing
// for a component that is dying, faulted, inactive or already live.
void World::Activate(Component* c) {
    if (c->destroying_ || c->faulted_ || !c->owner_->activeInHierarchy()) return;
    if (!c->inited_) {
        // Set before the hook runs, so an OnInit that switches its own object off and on does not
        // start a second OnInit.
        c->inited_ = true;
        RunGuarded(c, [c] { c->OnInit(); });
        // OnInit may have destroyed the component, failed, or switched the object off, so the
        // conditions are tested again before enabling.
        if (c->destroying_ || c->faulted_ || !c->owner_->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        // hooked_ says the component is already in the hook lists or waiting for them. One that
        // was disabled and enabled again before the stale sweep still has it set and must not be
        // queued twice.
        if (!c->hooked_ && c->type_->frameHooks != 0) {
            c->hooked_ = true;
            pendingHooked_.push_back(c);
        }
        // A component whose OnEnabled fails is not queued, so it never reaches OnBegin.
        if (!RunGuarded(c, [c] { c->OnEnabled(); })) return;
        if (!c->begun_ && !c->queuedBegin_) {
            c->queuedBegin_ = true;
            pendingBegin_.push_back(c);
        }
    }
}

// Only a live component gets OnDisabled, which keeps it paired with OnEnabled. The hook lists are
// left alone here, since one may be being walked; the counter asks the next MergePending to sweep
// them.
void World::Deactivate(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    if (c->hooked_) ++staleHooked_;
    RunGuarded(c, [c] { c->OnDisabled(); });
}

// Stops a component for good after an error. Clearing live_ here means a later Deactivate returns
// early, so OnDisabled does not run for it, and SetEnabled refuses to turn it on again. Only the
// first fault is logged and passed to the observer.
void World::Fault(Component& c, std::string_view what) {
    if (c.faulted_) return;
    c.faulted_ = true;
    c.enabled_ = false;
    if (c.live_ && c.hooked_) ++staleHooked_;
    c.live_ = false;
    Log::Error(c.owner_->Path() + " (" + std::string(c.typeName()) + ") stopped: " + std::string(what));
    if (faultObserver_) faultObserver_(c, what);
}

void ReportFault(Component* owner, std::string_view what) {
    World* world = World::CurrentOrNull();
    // Without an owner or a current world there is nothing to stop, so the error is only logged.
    if (owner && world) {
        world->Fault(*owner, what);
    } else {
        Log::Error("error in game code: " + std::string(what));
    }
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || faulted_) return;
    enabled_ = on;
    World::Current().ComponentEnabledChanged(*this);
}

void World::ComponentEnabledChanged(Component& c) {
    // Before OnInit the flag alone is enough: Activate reads it when the component's first
    // activation comes.
    if (c.destroying_ || !c.inited_) return;
    if (c.enabled_) {
        Activate(&c);
    } else {
        Deactivate(&c);
    }
}

bool Component::isActiveAndEnabled() const {
    return live_ && !destroying_;
}

Transform& Component::transform() const {
    return owner_->transform();
}
Ref<GameObject> Component::gameObjectRef() const {
    return owner_->ref();
}

Component::~Component() = default;

// The default for components that declare no fields: one shared empty table.
const FieldTable& Component::Fields() {
    static const FieldTable table;
    return table;
}

World::InitBatch::InitBatch(World& w) : world_(w) {
    ++world_.initBatchDepth_;
}

World::InitBatch::~InitBatch() {
    // Only the outermost batch releases the waiting components. The depth is already zero by then,
    // so whatever their hooks create is activated at once, or by a batch of its own.
    if (--world_.initBatchDepth_ == 0) {
        // A spare list takes the pending ones (hooks may start a batch of their own meanwhile).
        std::vector<Component*> pending;
        if (!world_.spareInitLists_.empty()) {
            pending.swap(world_.spareInitLists_.back());
            world_.spareInitLists_.pop_back();
        }
        // Swapping empties pendingInit_ before any hook runs, so a nested batch fills a fresh list
        // instead of the one being walked.
        pending.swap(world_.pendingInit_);
        world_.Activate(pending);
        pending.clear();
        world_.spareInitLists_.push_back(std::move(pending));
    }
}

// Source serials to the copies' handles, sorted by serial once the tree is copied.
struct World::CloneScratch : RefRemap {
    using Pairs = std::vector<std::pair<uint32_t, Handle>>;
    Pairs objects, components;
    std::vector<std::pair<const Component*, Component*>> pairs;
    bool busy = false;

    // Looks a source serial up by binary search, so the list must be sorted first. With entries
    // for serials 5 and 9, a handle of serial 9 becomes its copy's handle, while serial 7 lands on
    // 9, does not match and comes back unchanged. References that point outside the copied tree
    // thus keep their target.
    static Handle Find(const Pairs& list, Handle h) {
        if (h.empty()) return h;
        auto it =
            std::lower_bound(list.begin(), list.end(), h.serial,
                             [](const std::pair<uint32_t, Handle>& p, uint32_t s) { return p.first < s; });
        return it != list.end() && it->first == h.serial ? it->second : h;
    }
    Handle MapObject(Handle h) const override { return Find(objects, h); }
    Handle MapComponent(Handle h) const override { return Find(components, h); }
    void Clear() {
        objects.clear();
        components.clear();
        pairs.clear();
    }
};

GameObject& World::CloneTree(const GameObject& src, GameObject* dstParent, CloneScratch& scratch) {
    GameObject& dst =
        dstParent ? NewObject(src.name_, dstParent->sceneId_) : NewObject(src.name_, activeScene_);
    if (dstParent) {
        dst.parent_ = dstParent;
        dstParent->children_.push_back(&dst);
    } else {
        scene(dst.sceneId_)->roots.push_back(&dst);
    }
    // State is copied before any component is attached, because Attach asks whether the object is
    // active.
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    scratch.objects.emplace_back(src.handle_.serial, dst.handle_);
    for (const Component* c : src.components_) {
        if (!c->type_->create) {
            Log::Error("cannot copy component " + c->type_->name + " of " + src.Path());
            continue;
        }
        std::unique_ptr<Component> fresh = c->type_->create();
        // Set before Attach, which may activate the component. A faulted source has been disabled,
        // so its copy starts disabled as well.
        fresh->enabled_ = c->enabled_;
        Component* copy = Attach(dst, std::move(fresh), *c->type_);
        scratch.components.emplace_back(c->handle_.serial, copy->handle_);
        scratch.pairs.emplace_back(c, copy);
    }
    for (const GameObject* ch : src.children_) CloneTree(*ch, &dst, scratch);
    return dst;
}

// Copies in two phases: CloneTree builds every object and component and notes old serials against
// new handles, then the fields are copied with references remapped. One phase would not do, since
// a field may refer to a part of the tree not yet copied.
GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    InitBatch batch(*this);
    // No hook runs while a tree is copied (creation hooks wait for the batch), so one scratch
    // serves; a second, made on the spot, covers any nesting all the same.
    if (!cloneScratch_) cloneScratch_ = std::make_unique<CloneScratch>();
    std::unique_ptr<CloneScratch> nested;
    CloneScratch* scratch = cloneScratch_.get();
    if (scratch->busy) {
        nested = std::make_unique<CloneScratch>();
        scratch = nested.get();
    }
    scratch->Clear();
    scratch->busy = true;
    // Empties and frees the scratch on every way out, an exception from a field copy included;
    // otherwise it would stay busy.
    struct Release {
        CloneScratch* s;
        ~Release() {
            s->Clear();
            s->busy = false;
        }
    } release{scratch};
    GameObject& root = CloneTree(original, parent, *scratch);
    auto bySerial = [](const std::pair<uint32_t, Handle>& a, const std::pair<uint32_t, Handle>& b) {
        return a.first < b.first;
    };
    // Slots are reused and sources can be in any order, so the serials do not arrive sorted, and
    // Find depends on that.
    std::sort(scratch->objects.begin(), scratch->objects.end(), bySerial);
    std::sort(scratch->components.begin(), scratch->components.end(), bySerial);
    for (const auto& pair : scratch->pairs) {
        const Component* src = pair.first;
        Component* dst = pair.second;
        const FieldTable* table = src->type_->fields;
        // Fields of each table level live at that level's class pointer.
        for (const FieldTable* t = table; t; t = t->base) {
            if (t->fields.empty()) continue;
            void* d = t->fromComponent ? t->fromComponent(dst) : nullptr;
            void* s = t->fromComponent ? t->fromComponent(const_cast<Component*>(src)) : nullptr;
            if (!d || !s) continue;
            for (const Field& f : t->fields) f.copy(d, s, *scratch);
        }
    }
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    // This outer batch keeps the depth above zero when the inner call ends its own, going from 2
    // to 1. OnInit therefore waits until position and rotation are set and sees the final
    // placement.
    InitBatch batch(*this);
    GameObject& root = Instantiate(original, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

void World::MarkDestroying(GameObject& obj) {
    obj.destroying_ = true;
    for (Component* c : obj.components_) c->destroying_ = true;
    for (GameObject* ch : obj.children_) MarkDestroying(*ch);
}

// A delay counts game time, so it stands still during a pause: at time 10 a delay of 2.5 falls due
// at 12.5. Until then the object is not marked and behaves as usual.
void World::Destroy(GameObject& obj, float delay) {
    if (obj.destroying_) return;
    if (delay > 0) {
        // Held as a reference instead of a pointer, since the object may be destroyed by other
        // means before the delay is over.
        delayed_.push_back({time_.time + delay, obj.ref(), {}});
        return;
    }
    // Hooks stop at once; the object and references stay valid until the end of the frame.
    MarkDestroying(obj);
    destroyObjects_.push_back(&obj);
}

void World::Destroy(Component& c, float delay) {
    if (c.destroying_) return;
    if (delay > 0) {
        delayed_.push_back({time_.time + delay, {}, c.Self()});
        return;
    }
    // The mark stops further ticks at once and makes a second Destroy harmless; OnDisabled and
    // OnDestroyed follow in RunDestruction.
    c.destroying_ = true;
    destroyComponents_.push_back(&c);
}

void World::DontDestroyOnLoad(GameObject& obj) {
    // Only roots can change scene, so asking this for a child keeps its whole tree.
    GameObject& root = obj.transform().root().gameObject();
    MoveToScene(root, kDontDestroyOnLoadScene);
}

void World::SetObjectScene(GameObject& obj, int sceneId) {
    obj.sceneId_ = sceneId;
    for (GameObject* ch : obj.children_) SetObjectScene(*ch, sceneId);
}

void World::DetachFromParentOrScene(GameObject& obj) {
    if (obj.parent_) {
        auto& sib = obj.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &obj));
        obj.parent_ = nullptr;
        // Losing the parent changes the world placement, so the transform has to be told.
        obj.transform_.Changed();
    } else if (Scene* s = scene(obj.sceneId_)) {
        auto it = std::find(s->roots.begin(), s->roots.end(), &obj);
        if (it != s->roots.end()) s->roots.erase(it);
    }
}

// Acts on roots only; a child, an unknown scene or the scene it is already in changes nothing.
// Moving into or out of a storage scene can flip the tree's active state, hence the comparison
// around the move.
void World::MoveToScene(GameObject& obj, int sceneId) {
    Scene* s = scene(sceneId);
    if (!s || obj.parent_ || obj.sceneId_ == sceneId) return;
    bool was = obj.activeInHierarchy();
    DetachFromParentOrScene(obj);
    SetObjectScene(obj, sceneId);
    s->roots.push_back(&obj);
    ApplyActive(obj, was);
}

// Moves many roots with a single pass over each source scene's list, where moving them singly
// would search and shift that list for each. Nulls, children, repeats and roots already there are
// skipped.
void World::MoveToScene(std::span<GameObject* const> roots, int sceneId) {
    Scene* s = scene(sceneId);
    if (!s) return;
    std::unordered_set<GameObject*> moving;
    std::vector<std::pair<GameObject*, bool>> order;  // with whether each was active
    std::set<int> from;
    for (GameObject* obj : roots) {
        if (!obj || obj->parent_ || obj->sceneId_ == sceneId || !moving.insert(obj).second) continue;
        // The active state depends on the scene, so it has to be noted before SetObjectScene
        // changes it.
        order.emplace_back(obj, obj->activeInHierarchy());
        from.insert(obj->sceneId_);
    }
    for (int id : from)
        if (Scene* old = scene(id))
            std::erase_if(old->roots, [&](GameObject* r) { return moving.count(r) > 0; });
    for (auto& [obj, was] : order) {
        SetObjectScene(*obj, sceneId);
        s->roots.push_back(obj);
        ApplyActive(*obj, was);
    }
}

void World::SetParent(GameObject& obj, GameObject* parent, bool worldPositionStays) {
    if (parent == obj.parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &obj) return;  // would make a cycle
    // World placement is read while the old parent is still attached; after detaching it would
    // come out relative to nothing.
    Vec3 pos = obj.transform_.position();
    Quat rot = obj.transform_.rotation();
    Vec3 scale = obj.transform_.lossyScale();
    bool was = obj.activeInHierarchy();
    DetachFromParentOrScene(obj);
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
        obj.transform_.Changed();
        SetObjectScene(obj, parent->sceneId_);
    } else {
        SetObjectScene(obj, obj.sceneId_);
        if (Scene* s = scene(obj.sceneId_)) s->roots.push_back(&obj);
    }
    if (worldPositionStays) {
        obj.transform_.SetPosition(pos);
        obj.transform_.SetRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
        // Turns world scale into local scale: a world scale of 2 under a parent scaled by 4 gives
        // 0.5. When the parent's scale is close to zero the division is skipped and the world
        // value is used as it is.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        obj.transform_.SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    }
    ApplyActive(obj, was);
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, bool storage) {
    auto s = std::make_unique<Scene>();
    s->id = nextSceneId_++;
    s->name = std::move(name);
    s->storage = storage;
    // Scenes are held through pointers, so a Scene reference stays valid when this vector grows.
    scenes_.push_back(std::move(s));
    return *scenes_.back();
}

Scene* World::scene(int id) {
    for (auto& s : scenes_)
        if (s->id == id) return s.get();
    return nullptr;
}

Scene& World::activeScene() {
    return *scene(activeScene_);
}

// Ignores unknown, storage and unloaded scenes as well as the one already active, so listeners
// hear only of real changes.
void World::SetActiveScene(int id) {
    Scene* next = scene(id);
    if (!next || id == activeScene_ || next->storage || !next->loaded) return;
    Scene* prev = scene(activeScene_);
    activeScene_ = id;
    auto listeners = sceneChanged_;  // a listener may remove itself
    for (auto& [lid, fn] : listeners) {
        const auto listener = lid;  // clang 14 cannot capture a structured binding
        // The copy being walked may hold a listener that an earlier one has just removed, so each
        // is looked up in the real list before it is called.
        bool still = std::any_of(sceneChanged_.begin(), sceneChanged_.end(),
                                 [&](auto& l) { return l.first == listener; });
        if (still) fn(*prev, *next);
    }
}

// The new scene is made active before the old ones unload, so listeners can still see the old
// scene's objects. The DontDestroyOnLoad scene and storage scenes are left out of the unloading.
Scene& World::LoadScene(std::string name) {
    Scene& s = CreateScene(std::move(name));
    std::vector<int> old;
    for (auto& sc : scenes_)
        if (sc->id != s.id && sc->id != kDontDestroyOnLoadScene && !sc->storage && sc->loaded)
            old.push_back(sc->id);
    int sid = s.id;
    SetActiveScene(sid);
    for (int id : old) UnloadScene(id);
    return *scene(sid);
}

void World::UnloadScene(int id) {
    Scene* s = scene(id);
    if (!s || id == kDontDestroyOnLoadScene) return;
    // Searches skip the scene from now on, though its objects exist until the next RunDestruction.
    s->loaded = false;
    for (GameObject* r : std::vector<GameObject*>(s->roots)) Destroy(*r);
}

int World::AddActiveSceneChanged(SceneChangedFn fn) {
    int id = nextListenerId_++;
    sceneChanged_.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveActiveSceneChanged(int id) {
    std::erase_if(sceneChanged_, [id](auto& l) { return l.first == id; });
}

// False means the visitor asked to stop, and it travels up through every level. A skipped inactive
// subtree returns true, so the walk goes on with its siblings.
bool World::VisitTree(GameObject& o, bool includeInactive, VisitFn visit, void* fn) {
    if (!includeInactive && !o.activeSelf_) return true;
    if (!visit(fn, o)) return false;
    // By index: a visitor may add objects; nothing is removed before the end of the frame.
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (!VisitTree(*o.children_[i], includeInactive, visit, fn)) return false;
    return true;
}

void World::VisitObjectsWith(bool includeInactive, VisitFn visit, void* fn) {
    for (size_t si = 0; si < scenes_.size(); ++si) {
        Scene& s = *scenes_[si];
        if (s.storage || !s.loaded) continue;
        for (size_t i = 0; i < s.roots.size(); ++i)
            if (!VisitTree(*s.roots[i], includeInactive, visit, fn)) return;
    }
}

// Only the part before the first slash is matched against roots; for "A/B/C" that is "A", and
// "B/C" goes to the transform's own search. Several roots may share a name, so a failed search
// under one moves on to the next.
GameObject* World::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& s : scenes_) {
        if (s->storage || !s->loaded) continue;
        for (GameObject* r : s->roots) {
            if (r->name_ != head || !r->activeInHierarchy()) continue;
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform_.Find(path.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- frame

int World::AddStageHook(Stage stage, int order, std::function<void()> fn) {
    auto& list = hooks_[static_cast<int>(stage)];
    int id = nextHookId_++;
    // upper_bound places a hook after those of equal order, so equal ones run in the order they
    // were added.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const StageHook& h) { return o < h.order; });
    list.insert(at, StageHook{id, order, std::make_shared<const std::function<void()>>(std::move(fn))});
    return id;
}

void World::RemoveStageHook(int id) {
    for (auto& list : hooks_) std::erase_if(list, [id](const StageHook& h) { return h.id == id; });
}

void World::RunHooks(Stage stage) {
    auto& list = hooks_[static_cast<int>(stage)];
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<const std::function<void()>> fn = list[i].fn;  // a hook may add or remove hooks
        (*fn)();
    }
}

// Both lists must be sorted by ByOrder. With 10, 20, 30, 40 and newcomers 25, 50, the cut falls
// before 30: 30 and 40 move to the buffer, and merging appends 25, 30, 40, 50.
void World::MergeSorted(std::vector<Component*>& list, const std::vector<Component*>& newcomers) {
    if (newcomers.empty()) return;
    // Only the tail after the first newcomer's place moves: it goes to a kept buffer and is merged
    // back with the newcomers, so a frame that made a few components copies a few, allocating none.
    const auto first = std::upper_bound(list.begin(), list.end(), newcomers.front(), ByOrder);
    mergeScratch_.assign(first, list.end());
    list.erase(first, list.end());
    std::merge(mergeScratch_.begin(), mergeScratch_.end(), newcomers.begin(), newcomers.end(),
               std::back_inserter(list), ByOrder);
}

// Both lists must be sorted, and the dead ones must not be deleted yet, as ByOrder reads them. A
// dead component that is not in the list is simply passed over.
void World::EraseSorted(std::vector<Component*>& list, const std::vector<Component*>& dead) {
    if (dead.empty()) return;
    // Only the part from the first dead one's place on is walked, beside the dead list.
    auto first = std::lower_bound(list.begin(), list.end(), dead.front(), ByOrder);
    auto next = dead.begin();
    // Captures the cursor by reference, so copies of the predicate made inside remove_if all
    // advance the same one.
    auto gone = [&](Component* c) {
        while (next != dead.end() && ByOrder(*next, c)) ++next;
        return next != dead.end() && *next == c;
    };
    list.erase(std::remove_if(first, list.end(), gone), list.end());
}

// Components that stopped being live leave the hook lists (they come back when live again).
void World::DropStaleHooks() {
    if (staleHooked_ == 0) return;
    auto stale = [](Component* c) {
        // A component that went live again since it was counted stays where it is, with hooked_
        // still set.
        if (c->live_) return false;
        c->hooked_ = false;
        return true;
    };
    for (auto& list : hookOrdered_) std::erase_if(list, stale);
    // One that was enabled and disabled again before any merge is found only here.
    std::erase_if(pendingHooked_, stale);
    staleHooked_ = 0;
}

// Brings the sorted lists up to date. It runs between rounds of hooks and not within one, so a
// list does not change under the loop that walks it.
void World::MergePending() {
    if (!pendingOrdered_.empty()) {
        std::sort(pendingOrdered_.begin(), pendingOrdered_.end(), ByOrder);
        MergeSorted(ordered_, pendingOrdered_);
        pendingOrdered_.clear();
    }
    DropStaleHooks();
    if (pendingHooked_.empty()) return;
    std::sort(pendingHooked_.begin(), pendingHooked_.end(), ByOrder);
    for (size_t bit = 0; bit < std::size(hookOrdered_); ++bit) {
        hookScratch_.clear();
        // frameHooks is a bit mask: a component whose mask is 5 enters lists 0 and 2 and no other.
        for (Component* c : pendingHooked_)
            if (c->type_->frameHooks & (1u << bit)) hookScratch_.push_back(c);
        MergeSorted(hookOrdered_[bit], hookScratch_);
    }
    pendingHooked_.clear();
}

// Runs OnBegin for newly live components, in order. Whatever an OnBegin creates is begun in a
// further pass, before this frame's ticks; the limit of 64 passes stops components that create
// each other endlessly, and the rest wait for the next frame.
void World::RunBegins() {
    for (int pass = 0; pass < 64 && !pendingBegin_.empty(); ++pass) {
        std::vector<Component*>& batch = beginScratch_;
        batch.clear();
        // Hooks add to pendingBegin_ while the batch is walked, so the two have to be separate
        // lists.
        batch.swap(pendingBegin_);
        std::sort(batch.begin(), batch.end(), ByOrder);
        for (Component* c : batch) {
            if (c->destroying_ || c->faulted_) {
                c->queuedBegin_ = false;
                continue;
            }
            if (!c->live_) {
                // queuedBegin_ stays set, which keeps Activate from queuing it a second time when
                // it is enabled again.
                pendingBegin_.push_back(c);  // waits until enabled again
                continue;
            }
            c->queuedBegin_ = false;
            c->begun_ = true;
            RunGuarded(c, [c] { c->OnBegin(); });
        }
        batch.clear();
        // Components waiting while disabled stay in the list, so its being non-empty does not mean
        // there is work; only a live one justifies another pass.
        bool anyNew =
            std::any_of(pendingBegin_.begin(), pendingBegin_.end(), [](Component* c) { return c->live_; });
        if (!anyNew) break;
    }
}

void World::CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* ch : o->children_) CollectTree(ch, out);
}

void World::Frame(float unscaledDelta) {
    // A fast clock plays its frame as that many frames of the length given, one after the other
    // (each with its input, fixed steps, ticks, navigation, tweens and render hooks): a frame at
    // time scale 10 is ten frames of normal length, so timers, steering, shots and the players'
    // input are stepped as at normal speed and the game plays the same, only sooner.
    const int pieces = time_.timeScale > 1
                           ? std::min(kMaxFramePieces, static_cast<int>(std::ceil(time_.timeScale - 1e-3f)))
                           : 1;
    ++framesAsked_;
    framePieces_ = std::max(pieces, 1);
    if (pieces <= 1) {
        FramePiece(unscaledDelta);
        return;
    }
    // At a time scale of 2.5 there are 3 pieces, if the cap allows: 0.03 s becomes 0.01 s each,
    // which FramePiece scales to 0.025 s, or 0.075 s of game time in all.
    const float piece = unscaledDelta / static_cast<float>(pieces);
    for (int i = 0; i < pieces && !quitRequested_; ++i) FramePiece(piece);
}

// One full step of the game: input, begins, fixed steps, ticks, routines, tweens, late ticks,
// destruction, render. While paused only input and render hooks run, though unscaled time and the
// frame count still advance.
void World::FramePiece(float unscaledDelta) {
    const bool pausedAtStart = paused_;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = pausedAtStart ? 0 : unscaledDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;

    RunHooks(Stage::Input);
    // Input hooks run even when paused, so they can end the pause; the game itself then resumes
    // with the next piece, since this one was given a zero delta.
    if (pausedAtStart || paused_) {
        if (!pausedAtStart) {  // paused by this frame's input: none of its time has passed
            time_.time -= time_.deltaTime;
            time_.deltaTime = 0;
        }
        RunHooks(Stage::Render);
        return;
    }
    RunBegins();

    // Only the components whose class uses the hook are visited, in the order of ordered_.
    auto runOrdered = [this](void (Component::*hook)(), FrameHook bit) {
        // Merging before each round lets components begun or enabled by an earlier round take part
        // in the later ones.
        MergePending();
        const std::vector<Component*>& list = hookOrdered_[std::countr_zero(static_cast<unsigned>(bit))];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // Being in the list is not enough: an earlier hook in this round may have disabled or
            // destroyed the component, and one enabled after RunBegins has not begun yet.
            if (c->live_ && c->begun_ && !c->destroying_) RunGuarded(c, [c, hook] { (c->*hook)(); });
        }
    };

    // Time left over is carried on: a delta of 0.05 with a step of 0.02 gives two steps and leaves
    // 0.01 for the next piece.
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // The cap keeps a slow frame from asking for ever more steps; it counts in unscaled frames,
    // so a faster clock (a time scale beyond what the frame's pieces take up) still gets every
    // step its time holds.
    const float perPiece = std::max(1.0f, time_.timeScale / static_cast<float>(framePieces_));
    const int maxSteps = maxFixedStepsPerFrame * static_cast<int>(std::ceil(perPiece));
    // The tiny margin keeps rounding from losing a step that is exactly due, and a step of zero or
    // less skips the loop, which could otherwise not use up the time.
    while (fixedAccumulator_ + 1e-9 >= step && step > 0) {
        if (steps >= maxSteps) {
            // The backlog is dropped, not postponed, so after a very slow frame the simulation
            // falls behind instead of trying to catch up.
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // Code that reads deltaTime inside a fixed step gets the step's length; the frame's own
        // value is put back before the ordinary ticks.
        time_.deltaTime = time_.fixedDeltaTime;
        runOrdered(&Component::OnFixedTick, kFixedTickHook);
        RunHooks(Stage::Physics);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        ++steps;
    }

    runOrdered(&Component::OnTick, kTickHook);
    RunHooks(Stage::Routines);
    RunHooks(Stage::Tweens);
    runOrdered(&Component::OnLateTick, kLateTickHook);
    RunHooks(Stage::EndOfFrame);
    RunDestruction();
    RunHooks(Stage::Render);
}

void World::RunDestruction() {
    if (!delayed_.empty()) {
        // The due ones leave in one pass; the rest keep their order.
        std::vector<Delayed>& due = dueScratch_;
        due.clear();
        size_t kept = 0;
        for (size_t i = 0; i < delayed_.size(); ++i) {
            if (delayed_[i].due <= time_.time + 1e-9) {
                due.push_back(delayed_[i]);
            } else {
                // Entries that are not due close the gaps left by due ones: with the first and
                // third of four due, the second and fourth end up at 0 and 1, and resize cuts the
                // rest.
                if (kept != i) delayed_[kept] = delayed_[i];
                ++kept;
            }
        }
        delayed_.resize(kept);
        for (auto& d : due) {
            // Each entry fills only one of its two references, and the target may be gone already,
            // so both are looked up and tested.
            if (GameObject* o = d.obj.Get()) Destroy(*o);
            if (Component* c = d.comp.Get()) Destroy(*c);
        }
    }
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;

    // Kept lists (nothing here runs RunDestruction again), so a frame's destruction allocates nothing.
    DestroyScratch& k = destroyScratch_;
    std::vector<GameObject*>& deadObjects = k.deadObjects;
    std::vector<Component*>& deadComps = k.deadComps;
    deadObjects.clear();
    deadComps.clear();
    // Hooks may destroy more; keep going until nothing is left.
    for (int pass = 0; pass < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++pass) {
        std::vector<GameObject*>& objs = k.objs;
        objs.clear();
        objs.swap(destroyObjects_);
        std::vector<Component*>& comps = k.comps;
        comps.clear();
        comps.swap(destroyComponents_);
        std::vector<GameObject*>& tree = k.tree;
        tree.clear();
        for (GameObject* o : objs) CollectTree(o, tree);
        std::vector<Component*>& all = k.all;
        all.assign(comps.begin(), comps.end());
        for (GameObject* o : tree)
            for (Component* c : o->components_) all.push_back(c);
        // All the OnDisabled hooks come before the first OnDestroyed, and both before any handle
        // is cleared, so these hooks can still reach the other parts of the dying trees.
        for (Component* c : all) Deactivate(c);
        for (Component* c : all)
            if (c->inited_) RunGuarded(c, [c] { c->OnDestroyed(); });
        // From here on, references read as gone.
        bool rootsGone = false;
        for (GameObject* o : objs) {
            if (o->parent_) {
                // The parent may live on, so its child list must not keep a pointer to the object.
                DetachFromParentOrScene(*o);
            } else {
                rootsGone = true;  // removed from the scenes' root lists in one pass below
            }
        }
        if (rootsGone) {
            for (auto& s : scenes_) std::erase_if(s->roots, [](GameObject* r) { return r->destroying_; });
        }
        for (Component* c : comps) {
            auto& list = c->owner_->components_;
            auto it = std::find(list.begin(), list.end(), c);
            if (it != list.end()) list.erase(it);
        }
        for (GameObject* o : tree) {
            objects_[o->handle_.slot] = {nullptr, 0};
            freeObjects_.push_back(o->handle_.slot);
            --liveObjects_;
        }
        for (Component* c : all) {
            components_[c->handle_.slot] = {nullptr, 0};
            freeComponents_.push_back(c->handle_.slot);
            --liveComponents_;
        }
        // Memory is freed only after the last pass, since hooks in later passes may still hold
        // plain pointers to these.
        deadObjects.insert(deadObjects.end(), tree.begin(), tree.end());
        deadComps.insert(deadComps.end(), all.begin(), all.end());
    }
    Finalize(deadObjects, deadComps);
}

// Takes the dead out of every sorted and pending list and then deletes them. The order matters:
// the searches compare by type and sequence number, which are read from the components themselves.
void World::Finalize(std::vector<GameObject*>& objects, std::vector<Component*>& comps) {
    if (comps.empty() && objects.empty()) return;
    std::sort(comps.begin(), comps.end(), ByOrder);
    comps.erase(std::unique(comps.begin(), comps.end()), comps.end());
    EraseSorted(ordered_, comps);
    unsigned hooks = 0;
    // Collects the hooks used by the dead, so that lists none of them can be in are not searched.
    for (Component* c : comps) hooks |= c->type_->frameHooks;
    for (size_t bit = 0; bit < std::size(hookOrdered_); ++bit)
        if (hooks & (1u << bit)) EraseSorted(hookOrdered_[bit], comps);
    // Sequence numbers are distinct, so equal under ByOrder means the same component and a binary
    // search is enough.
    auto dead = [&](Component* c) { return std::binary_search(comps.begin(), comps.end(), c, ByOrder); };
    std::erase_if(pendingOrdered_, dead);
    std::erase_if(pendingHooked_, dead);
    std::erase_if(pendingBegin_, dead);
    std::erase_if(pendingInit_, dead);
    for (Component* c : comps) delete c;
    for (GameObject* o : objects) {
        o->components_.clear();
        o->children_.clear();
        delete o;
    }
}

// Runs OnQuit in execution order, then destroys every scene's objects, those of storage and
// DontDestroyOnLoad scenes included. Once it has finished, further calls return at once, so the
// destructor may call it after the game has.
void World::Quit() {
    if (quitDone_) return;
    quitting_ = true;
    // Components attached since the last merge are not in ordered_ yet and would miss OnQuit.
    MergePending();
    // Walks a copy, so changes to ordered_ made while the hooks run cannot upset the loop.
    for (Component* c : std::vector<Component*>(ordered_))
        if (c->inited_ && !c->destroying_ && !c->faulted_) RunGuarded(c, [c] { c->OnQuit(); });
    for (auto& s : scenes_)
        for (GameObject* r : std::vector<GameObject*>(s->roots)) Destroy(*r);
    RunDestruction();
    quitDone_ = true;
}

}  // namespace host
