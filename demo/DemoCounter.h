// A demo component with a field of every kind the data files know. It counts frames, key
// presses (`key`, default Q) and pointer taps, remembers the last tap, draws from the world's
// random source, and asks the run to end after `quitAfter` seconds when that is above zero.
#pragma once

#include <string>
#include <vector>

#include "demo/Spin.h"
#include "host/core/Component.h"
#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"

namespace demo {

enum class DemoMode : int32_t { Idle = 0, Counting = 1, Done = 2 };
MECH_ENUM_NAMES(DemoMode, Idle, Counting, Done)

class DemoCounter : public host::Component {
public:
    bool counting = true;
    int32_t frames = 0;
    int32_t presses = 0;
    int32_t taps = 0;
    float quitAfter = 0;
    float lastRoll = 0;
    std::string label = "counter";
    std::string key = "Q";
    host::Vec2 lastTap{};
    host::Vec3 offset{};
    host::Quat facing{};
    host::Color tint{1, 1, 1, 1};
    DemoMode mode = DemoMode::Idle;
    host::Ref<host::GameObject> target;
    host::Ref<Spin> spinner;
    std::vector<int32_t> history;
    std::vector<host::Ref<host::GameObject>> watched;
    host::TemplateRef prefab;
    host::MaterialRef material;

    void OnBegin() override;
    void OnTick() override;

    MECH_FIELDS(DemoCounter, host::Component, MECH_FIELD(counting), MECH_FIELD(frames), MECH_FIELD(presses),
                MECH_FIELD(taps), MECH_FIELD(quitAfter), MECH_FIELD(lastRoll), MECH_FIELD(label),
                MECH_FIELD(key), MECH_FIELD(lastTap), MECH_FIELD(offset), MECH_FIELD(facing),
                MECH_FIELD(tint), MECH_FIELD(mode), MECH_FIELD(target), MECH_FIELD(spinner),
                MECH_FIELD(history), MECH_FIELD(watched), MECH_FIELD(prefab), MECH_FIELD(material))
};

}  // namespace demo
