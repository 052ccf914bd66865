// What the stations ask of the helper worker (upgrades/HelperSpecial) without knowing its class:
// the level holds the helper, and a button reaches it through this.
#pragma once

class HelperWorker {
public:
    // Picks the next job, when the helper is bought and its object is in the level.
    virtual void ThinkIfWorking() = 0;

protected:
    ~HelperWorker() = default;
};
