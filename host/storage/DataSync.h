// Tells the platform that files in the data directory changed. The desktop writes straight to
// disk, so it does nothing there; the browser build keeps the data directory in IndexedDB and
// copies it there soon after (web/pre.js).
#pragma once

namespace host {

class DataSync {
public:
    static void Written();
};

}  // namespace host
