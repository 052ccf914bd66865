/*
 * Registers the concrete UI component types with the component registry in one call; Graphic, the
 * base of Image and Text, is not registered itself.
 */
#include "host/ui/UiComponents.h"

#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"

namespace host {

void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Slider>();
}

}  // namespace host
