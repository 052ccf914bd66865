/*
 * Finds the RectTransform on the graphic's own object, afresh on each call.
 */
#include "host/ui/Graphic.h"

#include "host/core/GameObject.h"
#include "host/ui/RectTransform.h"

namespace host {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace host
