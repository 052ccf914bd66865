/*
 * Changes the gold balance and saves at once, so each call costs a save.
 */
#include "shell/CurrencyData.h"

namespace Vantoro::Entities {

void CurrencyData::AddCurrency(int32_t amount) {
    Gold += amount;
    Save();
}

void CurrencyData::SubstractCurrency(int32_t amount) {
    Gold -= amount;
    Save();
}

}  // namespace Vantoro::Entities
