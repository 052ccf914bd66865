/*
 * Emits, moves and expires particles on the CPU, once per tick. Play starts a cycle and fires the
 * burst. Simulate first moves the living particles, then splits the time step at cycle ends and
 * emits for each piece, so new particles start at age 0 and first move in the next step. All
 * emission goes through EmitOne, which enforces maxParticles. Stop without `clear` lets living
 * particles finish.
 */
#include "host/gfx/ParticleSystem.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace host {

void ParticleSystem::Play() {
    if (!playing_) {
        playing_ = true;
        cycleTime_ = 0;
        emitDebt_ = 0;
        if (burstCount > 0) Emit(burstCount);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // One allocation for a burst instead of one per doubling.
    const size_t room = static_cast<size_t>(std::clamp(count, 0, std::max(maxParticles, 0)));
    if (particles_.size() + room > particles_.capacity())
        particles_.reserve(
            std::min(particles_.size() + room, static_cast<size_t>(std::max(maxParticles, 0))));
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int32_t>(particles_.size()) >= std::max(maxParticles, 0)) return;
    // A direction inside the cone around local up: uniform in the cone's solid angle.
    float cosMax = std::cos(Clamp(spreadAngle, 0, 180) * kDeg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere. A spreadAngle of 60 gives cosMax =
    // 0.5, so cz is spread evenly between 1 and 0.5.
    float cz = 1 - random_.value() * (1 - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    float phi = random_.value() * 2 * kPi;
    Vec3 local{sz * std::cos(phi), cz, sz * std::sin(phi)};
    Vec3 offset{};
    if (shapeRadius > 0) {
        // The square root keeps the disc evenly filled; without it particles would crowd the
        // centre.
        float r = shapeRadius * std::sqrt(random_.value());
        float a = random_.value() * 2 * kPi;
        offset = {r * std::cos(a), 0, r * std::sin(a)};
    }
    Particle p;
    if (simulateInWorldSpace) {
        const Transform& t = transform();
        Quat rot = t.rotation();
        p.position = t.position() + rot * offset;
        p.velocity = rot * local * startSpeed;
    } else {
        p.position = offset;
        p.velocity = local * startSpeed;
    }
    // Kept above zero because ColorAt and SizeAt divide by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    float remaining = dt;
    while (remaining > 0 && playing_) {
        float cycleLeft = std::max(duration, 1e-3f) - cycleTime_;
        float step = std::min(remaining, cycleLeft);
        // The fraction is carried over: a rate of 10 over 0.25 s gives 2.5, so 2 are emitted and
        // 0.5 stays.
        emitDebt_ += rateOverTime * step;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= float(n);
        Emit(n);
        cycleTime_ += step;
        remaining -= step;
        // The tolerance ends the cycle even when rounding leaves the sum just short of the
        // duration.
        if (cycleTime_ >= std::max(duration, 1e-3f) - 1e-6f) {
            if (loop) {
                cycleTime_ = 0;
                if (burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return p.size * Lerp(1.0f, endSizeScale, Clamp01(p.age / p.lifetime));
}

void ParticleSystem::OnEnabled() {
    if (!seeded_) {
        seeded_ = true;  // each effect its own sequence, the same in every run of the same content
        random_.Seed((uint64_t(handle().serial) << 32) ^ handle().slot);
    }
    if (playOnAwake) {
        // Play does nothing while this is set, so clearing it makes re-enabling restart the cycle
        // and the burst.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnTick() {
    Simulate(World::Current().time().deltaTime);
}

}  // namespace host
