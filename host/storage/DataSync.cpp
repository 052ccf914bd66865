/*
 * Calls the page's mechlineDataWritten hook, if defined, in browser builds; elsewhere does
 * nothing.
 */
#include "host/storage/DataSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host {

void DataSync::Written() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.mechlineDataWritten) Module.mechlineDataWritten();
    });
#endif
}

}  // namespace host
