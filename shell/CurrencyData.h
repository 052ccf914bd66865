// The player's persistent gold.
#pragma once

#include <cstdint>

#include "framework/Entity.h"

namespace Vantoro::Entities {

class CurrencyData : public ManagerFramework::Entity<CurrencyData> {
public:
    // No bound is enforced; the balance may go negative.
    int32_t Gold = 0;

    bool Init() override { return true; }
    // Gold += amount, then save.
    void AddCurrency(int32_t amount);
    // Gold -= amount, then save.
    void SubstractCurrency(int32_t amount);

    MECH_FIELDS(CurrencyData, ManagerFramework::Entity<CurrencyData>, MECH_FIELD(Gold))
};

}  // namespace Vantoro::Entities
