// Plain data assets (materials, levels, animator controllers): classes with a field table
// (FieldTable::Plain) that a data file names as {"asset": "Material", "fields": {...}}.
//
//   struct GameLevel {
//       std::string levelName;
//       host::TemplateRef level;
//       static const host::FieldTable& Fields();  // FieldTable::Plain<GameLevel>({...})
//   };
//   host::AssetRegistry::Register<GameLevel>();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/core/Field.h"

namespace host {

struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::shared_ptr<void> (*create)() = nullptr;
    const FieldTable* fields = nullptr;
};

template <class T>
const AssetType& AssetTypeOf() {
    static const AssetType type = [] {
        AssetType t;
        t.name = ShortTypeName(typeid(T));
        t.type = typeid(T);
        t.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        t.fields = &T::Fields();
        return t;
    }();
    return type;
}

class AssetRegistry {
public:
    template <class T>
    static void Register() {
        Add(AssetTypeOf<T>());
    }
    static void Add(const AssetType& type);
    static const AssetType* Find(std::string_view name);
    static const AssetType* Find(std::type_index type);
    static std::vector<const AssetType*> All();
};

// Reads `fields` (a JSON object) into a plain data object through its table.
void ReadPlainFields(const FieldTable& table, void* self, const Json& fields, FieldReader& reader,
                     const std::string& typeName);
// Writes every field of a plain data object.
Json WritePlainFields(const FieldTable& table, const void* self, const FieldWriter& writer);

}  // namespace host
