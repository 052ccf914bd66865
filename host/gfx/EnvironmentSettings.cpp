/*
 * Copies just the EnvironmentLook base, so the Component part stays out of the settings.
 */
#include "host/gfx/EnvironmentSettings.h"

namespace host {

void EnvironmentSettings::Apply(RenderSettings& s) const {
    static_cast<EnvironmentLook&>(s) = *this;
}

void EnvironmentSettings::OnEnabled() {
    Apply(RenderSettings::Current());
}

}  // namespace host
