// Registers the game's component classes, so scenes and the console can name them.
#pragma once

namespace game {
void RegisterGameComponents();
}
