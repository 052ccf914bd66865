// Registers the UI components (Canvas, RectTransform, Image, Text, Button, Slider).
#pragma once

namespace host {

void RegisterUiComponents();

}  // namespace host
