/*
 * Keeps one process-wide table of asset classes, found by name or by C++ type, and moves plain
 * data objects to and from JSON through their field tables. A lookup yields an AssetType, whose
 * base links let IsA and As treat a derived asset as one of its bases. A type has to be added
 * before Find can return it, and the tables hold bare pointers, so an added AssetType must stay
 * alive.
 */
#include "host/scene/AssetType.h"

#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace host {

namespace {
struct Tables {
    std::map<std::string, const AssetType*, std::less<>> byName;
    std::unordered_map<std::type_index, const AssetType*> byType;
};
Tables& Registry() {
    static Tables t;
    return t;
}
}  // namespace

bool AssetType::IsA(const AssetType& other) const {
    for (const AssetType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::shared_ptr<void> AssetType::As(const std::shared_ptr<void>& p, const AssetType& other) const {
    std::shared_ptr<void> at = p;
    for (const AssetType* t = this; t; t = t->base) {
        // Compared before converting, so asking for the class itself returns p unchanged. Further
        // up, toBase has already adjusted the pointer, since a base part may lie at another
        // address than the whole object.
        if (t == &other) return at;
        if (!t->base) break;
        at = t->toBase(at);
    }
    return nullptr;
}

void AssetRegistry::Add(const AssetType& type) {
    Registry().byName[type.name] = &type;
    Registry().byType[type.type] = &type;
}

const AssetType* AssetRegistry::Find(std::string_view name) {
    auto it = Registry().byName.find(name);
    return it == Registry().byName.end() ? nullptr : it->second;
}

const AssetType* AssetRegistry::Find(std::type_index type) {
    auto it = Registry().byType.find(type);
    return it == Registry().byType.end() ? nullptr : it->second;
}

std::vector<const AssetType*> AssetRegistry::All() {
    std::vector<const AssetType*> out;
    for (auto& [name, t] : Registry().byName) out.push_back(t);
    return out;
}

void ReadPlainFields(const FieldTable& table, void* self, const Json& fields, FieldReader& reader,
                     const std::string& typeName) {
    if (!fields.is_object()) throw FieldError("\"fields\" must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const Field* f = table.Find(it.key(), nullptr, nullptr);
        if (!f) throw FieldError(typeName + " has no field '" + it.key() + "'");
        try {
            // Fields are stored one by one: when a later one throws, those read before it keep
            // their new values in self.
            f->read(self, it.value(), reader);
        } catch (const FieldError& e) {
            throw FieldError(typeName + "." + it.key() + ": " + e.what());
        }
    }
}

Json WritePlainFields(const FieldTable& table, const void* self, const FieldWriter& writer) {
    Json out = Json::object();
    for (const FieldTable* t = &table; t; t = t->base)
        for (const Field& f : t->fields) f.write(self, out[std::string(f.name)], writer);
    return out;
}

}  // namespace host
