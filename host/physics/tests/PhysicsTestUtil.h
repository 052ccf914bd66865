// Small builders for physics tests: objects with colliders and bodies, and a contact recorder.
#pragma once

#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace host::testing {

// Seconds per test frame. Tests that count steps or distances build on it: 5 m/s makes 0.1 m per
// frame.
inline constexpr float kStep = 0.02f;

inline void Steps(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Frame(kStep);
}

// `size` is the full edge length, so 2 reaches 1 to each side of `pos`. The object belongs to the
// world, and the reference must not be used once it is destroyed.
inline GameObject& Box(World& w, const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    auto* c = o.AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

inline GameObject& Ball(World& w, const std::string& name, Vec3 pos, float radius, bool trigger = false) {
    GameObject& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    auto* c = o.AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return o;
}

// Returns the body so that a call can be chained, as in Body(o, false, false).SetVelocity(v). The
// settings are written after the component is added, so call this before running the first step.
inline Rigidbody& Body(GameObject& o, bool kinematic = false, bool gravity = true) {
    auto* rb = o.AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return *rb;
}

// Writes "Enter:B", "Stay:B", "Exit:B" for each contact hook it hears.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    void OnZoneEnter(Collider& other) override { events.push_back("Enter:" + other.gameObject().name()); }
    void OnZoneStay(Collider& other) override { events.push_back("Stay:" + other.gameObject().name()); }
    void OnZoneExit(Collider& other) override { events.push_back("Exit:" + other.gameObject().name()); }
    // Counts whole entries, so the other object's name must match too.
    int Count(const std::string& e) const {
        int n = 0;
        for (auto& s : events) n += s == e;
        return n;
    }
    // rfind from position 0 can match only at the start, so "Enter:" counts the enters of all
    // objects together.
    int CountPrefix(const std::string& p) const {
        int n = 0;
        for (auto& s : events) n += s.rfind(p, 0) == 0;
        return n;
    }
};

}  // namespace host::testing
