/*
 * Lists the fog fields in one table that both reading and writing JSON go through, so an entry
 * added there serves both.
 */
#include "shell/FogSettings.h"

#include <nlohmann/json.hpp>

namespace Vantoro::Models {

const host::FieldTable& FogSettings::Fields() {
    static const host::FieldTable table = host::FieldTable::Plain<FogSettings>(
        {MECH_FIELD(fogMode), MECH_FIELD(fogColor), MECH_FIELD(fogDensity), MECH_FIELD(fogStartDistance),
         MECH_FIELD(fogEndDistance)});
    return table;
}

}  // namespace Vantoro::Models

namespace host {

void FieldTraits<Vantoro::Models::FogSettings>::Write(const FogSettings& v, Json& out, const FieldWriter& w) {
    out = WritePlainFields(FogSettings::Fields(), &v, w);
}

void FieldTraits<Vantoro::Models::FogSettings>::Read(FogSettings& v, const Json& in, FieldReader& r) {
    detail::ExpectKind(in, in.is_object(), "an object of fog fields");
    // Work on a copy: fields absent from the JSON keep the values v had, and an exception part-way
    // leaves v unchanged.
    FogSettings out = v;
    ReadPlainFields(FogSettings::Fields(), &out, in, r, "FogSettings");
    v = out;
}

}  // namespace host
