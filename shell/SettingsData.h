// The player's settings record: sound and vibration, each on or off.
#pragma once

#include "framework/Entity.h"
#include "shell/OnOffSwitch.h"

namespace Vantoro::Entities {

class SettingsData : public ManagerFramework::Entity<SettingsData> {
public:
    Managers::OnOffSwitch Sound = Managers::OnOffSwitch::On;
    Managers::OnOffSwitch Vibration = Managers::OnOffSwitch::On;

    bool Init() override { return true; }

    MECH_FIELDS(SettingsData, ManagerFramework::Entity<SettingsData>, MECH_FIELD(Sound),
                MECH_FIELD(Vibration))
};

}  // namespace Vantoro::Entities
