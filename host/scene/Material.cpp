/*
 * Builds the table of Material's named fields once, on the first call, and returns that same table
 * afterwards.
 */
#include "host/scene/Material.h"

namespace host {

const FieldTable& Material::Fields() {
    using FieldOwner = Material;
    static const FieldTable table =
        FieldTable::Plain<Material>({MECH_FIELD(shader), MECH_FIELD(color), MECH_FIELD(emission),
                                     MECH_FIELD(texture), MECH_FIELD(floats)});
    return table;
}

}  // namespace host
