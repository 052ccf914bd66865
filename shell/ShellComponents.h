// Registers the shell's components (the game status, level, menu, currency, analytics and
// haptics managers and actors), its level asset types and its console operations
// ("call LevelManager.Debug_LevelComplete", "call LevelManager.Debug_LevelFailed").
#pragma once

namespace shell {

void RegisterShellComponents();

}  // namespace shell
