// Makes every component class of the layers in this build known to data files, the console
// and the state dump. Each layer offers one Register...Components(); adding one is one line.
#pragma once

namespace app {

void RegisterAllComponents();

}  // namespace app
