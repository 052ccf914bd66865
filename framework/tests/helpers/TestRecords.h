// Record classes shared by the record tests and the second-process record tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Entity.h"

namespace fwtest {

class ProgressRecord : public Vantoro::ManagerFramework::Entity<ProgressRecord> {
public:
    int32_t Level = 1;
    // The write command of record_tool appends its extra arguments here in order; with none given
    // the list stays as it was.
    std::vector<std::string> LastLevels;
    std::string Name = "player";
    // The write command of record_tool leaves this field alone, while it sets the other three.
    bool Sound = true;
    MECH_FIELDS(ProgressRecord, Entity<ProgressRecord>, MECH_FIELD(Level), MECH_FIELD(LastLevels),
                MECH_FIELD(Name), MECH_FIELD(Sound))

protected:
    bool Init() override { return true; }
};

class GoldRecord : public Vantoro::ManagerFramework::Entity<GoldRecord> {
public:
    int32_t Gold = 0;
    MECH_FIELDS(GoldRecord, Entity<GoldRecord>, MECH_FIELD(Gold))

protected:
    bool Init() override { return true; }
};

}  // namespace fwtest
