// A level's fog: mode, colour, density (exponential modes) and start and end (linear mode).
#pragma once

#include "host/core/Field.h"
#include "host/core/Math.h"
#include "host/gfx/RenderSettings.h"
#include "host/scene/AssetType.h"

namespace Vantoro::Models {

class FogSettings {
public:
    host::FogMode fogMode = host::FogMode::Linear;
    host::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    using FieldOwner = FogSettings;
    static const host::FieldTable& Fields();
};

}  // namespace Vantoro::Models

namespace host {

// A FogSettings field is a JSON object of its fields; absent ones keep their defaults.
template <>
struct FieldTraits<Vantoro::Models::FogSettings> {
    using FogSettings = Vantoro::Models::FogSettings;
    static std::string TypeName() { return "FogSettings"; }
    static void Write(const FogSettings& v, Json& out, const FieldWriter& w);
    static void Read(FogSettings& v, const Json& in, FieldReader& r);
    static void Copy(FogSettings& d, const FogSettings& s, const RefRemap&) { d = s; }
};

}  // namespace host
