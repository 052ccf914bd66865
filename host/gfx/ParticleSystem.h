// A particle effect (sparks, muzzle flashes, smoke, explosions, cash pop-ups, shields):
// emits particles at a rate and in bursts, moves them with speed and gravity, fades colour and
// size over each particle's lifetime. Simulated every frame, headless too; the window draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/BlockPool.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Random.h"

namespace host {

struct Particle {
    Vec3 position;  // world space (or local to the object when simulateInWorldSpace is off)
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Component {
public:
    float duration = 1;       // length of one emission cycle, seconds
    bool loop = true;         // start the next cycle when one ends
    bool playOnAwake = true;  // play whenever the object becomes active
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    float endSizeScale = 1;  // size at the end of a particle's life, times its start size
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float rateOverTime = 10;  // particles per second while a cycle runs
    int32_t burstCount = 0;   // particles at the start of each cycle
    float gravity = 0;        // metres per second squared, downward
    float spreadAngle = 25;   // cone half-angle around the object's up axis; 180 = every way
    float shapeRadius = 0;    // particles start this far from the centre, at random
    int32_t maxParticles = 1000;
    bool additive = false;  // drawn adding light (sparks, flashes) instead of blending (smoke)
    bool simulateInWorldSpace = true;

    void Play();
    // Stops emitting; living particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation; OnTick calls it with the frame's delta.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    using ParticleList = PooledVector<Particle>;  // bursts come and go
    const ParticleList& particles() const { return particles_; }
    float cycleTime() const { return cycleTime_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void OnEnabled() override;
    void OnTick() override;

    MECH_FIELDS(ParticleSystem, Component, MECH_FIELD(duration), MECH_FIELD(loop), MECH_FIELD(playOnAwake),
                MECH_FIELD(startLifetime), MECH_FIELD(startSpeed), MECH_FIELD(startSize),
                MECH_FIELD(endSizeScale), MECH_FIELD(startColor), MECH_FIELD(endColor),
                MECH_FIELD(rateOverTime), MECH_FIELD(burstCount), MECH_FIELD(gravity),
                MECH_FIELD(spreadAngle), MECH_FIELD(shapeRadius), MECH_FIELD(maxParticles),
                MECH_FIELD(additive), MECH_FIELD(simulateInWorldSpace))

private:
    void EmitOne();
    ParticleList particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    Random random_{0x5eed};
    bool seeded_ = false;
};

}  // namespace host
