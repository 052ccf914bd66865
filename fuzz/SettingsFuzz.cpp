// The stored settings' open path on a settings.db made of the input, as every start opens it,
// then the game's records loaded from it and one saved back.
#include <cstddef>
#include <cstdint>

#include "fuzz/Sandbox.h"
#include "host/storage/SettingsStore.h"
#include "shell/CurrencyData.h"
#include "shell/GameData.h"

namespace {
Vantoro::Entities::GameData* g_game = nullptr;
Vantoro::Entities::CurrencyData* g_gold = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    // Registered for the whole run, as the game keeps its records.
    g_game = Vantoro::Entities::GameData::New().release();
    g_gold = Vantoro::Entities::CurrencyData::New().release();
    g_game->Register();
    g_gold->Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    fuzz::Sandbox::Write(box.data() / "settings.db", data, size);
    host::SettingsStore& store = host::SettingsStore::Shared();
    store.OpenShared();
    for (const std::string& key : store.Keys()) (void)store.GetString(key);
    g_game->Load();
    g_gold->Load();
    g_gold->Save();
    store.Close();
    fuzz::Sandbox::Clear(box.data());
    return 0;
}
