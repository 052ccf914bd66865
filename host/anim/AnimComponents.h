// Makes the animation component classes known to data files, the console and the dump.
#pragma once

namespace host {
void RegisterAnimComponents();
}
