// Plain data assets (materials, levels, animator controllers): classes with a field table
// (FieldTable::Plain) that a data file names as {"asset": "Material", "fields": {...}}.
//
//   struct Level {
//       std::string levelName;
//       host::TemplateRef level;
//       static const host::FieldTable& Fields();  // FieldTable::Plain<Level>({...})
//   };
//   host::AssetRegistry::Register<Level>();
//
// A class derived from another asset class says so with `using AssetBase = Level;` (and its
// field table names that base); an Asset<Level> field then takes either kind of file. A class
// may also learn the path it was loaded from: `void OnAssetLoaded(std::string_view path)`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/Field.h"

namespace host {

struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::shared_ptr<void> (*create)() = nullptr;
    const FieldTable* fields = nullptr;
    // The asset class this one derives from, and the conversion of a pointer to this class
    // into one to that base; none for a class of its own.
    const AssetType* base = nullptr;
    std::shared_ptr<void> (*toBase)(const std::shared_ptr<void>&) = nullptr;
    // Tells a freshly loaded asset its path.
    void (*loaded)(void* self, std::string_view path) = nullptr;

    // Whether this is `other` or derives from it.
    bool IsA(const AssetType& other) const;
    // p (an asset of this class) as a pointer to `other` (this class or one of its bases);
    // null when `other` is neither.
    std::shared_ptr<void> As(const std::shared_ptr<void>& p, const AssetType& other) const;
};

template <class T>
const AssetType& AssetTypeOf() {
    static const AssetType type = [] {
        AssetType t;
        t.name = ShortTypeName(typeid(T));
        t.type = typeid(T);
        t.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        t.fields = &T::Fields();
        if constexpr (requires { typename T::AssetBase; }) {
            using Base = typename T::AssetBase;
            static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                          "AssetBase names a class that is not a base of the asset class");
            t.base = &AssetTypeOf<Base>();
            t.toBase = [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
                return std::shared_ptr<Base>(std::static_pointer_cast<T>(p));
            };
        }
        if constexpr (requires(T & self, std::string_view path) { self.OnAssetLoaded(path); }) {
            t.loaded = [](void* self, std::string_view path) { static_cast<T*>(self)->OnAssetLoaded(path); };
        }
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
