// The base of a persisted record class T (T is the record class itself): a registry of live
// records of T by identifier, and saving/loading a record as compact JSON in stored settings
// under "__ENTITY(<class>)#<id>". A record declares its public fields once, one line each:
//
//   class GameData : public Entity<GameData> {
//   public:
//       int32_t Level = 1;
//       std::vector<std::string> LastLevels;
//       MECH_FIELDS(GameData, Entity<GameData>, MECH_FIELD(Level), MECH_FIELD(LastLevels))
//   protected:
//       bool Init() override { return true; }
//   };
//   auto data = GameData::New();   // constructs and runs Init(); throws for a broken class
//
// The registry refers to records, it does not own them: a record must outlive its
// registration, and destroying a registered record takes it out of the registry.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/EntityCodec.h"
#include "host/core/Field.h"
#include "host/core/StdRegex.h"
#include "host/storage/SettingsStore.h"

namespace Vantoro::ManagerFramework {

template <class T>
class Entity {
public:
    virtual ~Entity() {
        if (id_.empty()) return;
        Registry& r = registry();
        if (auto it = r.entities.find(id_); it != r.entities.end() && it->second == this) {
            r.entities.erase(it);
            std::erase(r.ids, id_);
        }
    }
    // A copy is a new, unregistered record with the same field values.
    Entity(const Entity&) {}
    Entity& operator=(const Entity&) { return *this; }

    // A new record: constructed, then Init(). Throws std::invalid_argument "Derived class type
    // mismatch!" when the record is not a T, std::logic_error "Cannot initialize entity!" when
    // Init() returns false.
    static std::unique_ptr<T> New() {
        auto record = std::make_unique<T>();
        static_cast<Entity&>(*record).Construct_();
        return record;
    }

    // The registered record of T with that identifier, or nullptr.
    static T* Get(std::string_view id = "default") {
        Registry& r = registry();
        auto it = r.entities.find(id);
        return it == r.entities.end() ? nullptr : it->second;
    }
    // The registered identifiers, in registration order.
    static const std::vector<std::string>& Ids() { return registry().ids; }
    // 4 to 32 letters (either case) or digits, nothing else.
    static bool IsValidId(std::string_view id) {
        static const std::regex pattern("^[A-Z0-9]{4,32}$", std::regex::icase | std::regex::optimize);
        return std::regex_match(id.begin(), id.end(), pattern);
    }

    // False (and nothing changes) when this record is registered already, the identifier is
    // not valid, or another record of T holds it.
    bool Register(std::string_view id = "default") {
        Construct_();
        Registry& r = registry();
        if (!id_.empty() || !IsValidId(id) || r.entities.contains(id)) return false;
        r.entities.emplace(std::string(id), &Derived_());
        id_ = std::string(id);
        r.ids.push_back(id_);
        return true;
    }

    // Writes the record under its key; nothing for an unregistered record.
    void Save() {
        if (id_.empty()) return;
        std::string text = ToJson();
        if (!text.empty()) host::SettingsStore::Shared().Set(Key(), text);
    }
    // Overwrites the fields present in the stored text; the others keep their values. A stored
    // text that cannot be read is left as it is (a warning names the key) until the next Save.
    void Load() {
        if (id_.empty()) return;
        const std::string key = Key();
        const std::string text = host::SettingsStore::Shared().GetString(key);
        if (text.empty()) return;
        EntityCodec::Read(T::Fields(), &Derived_(), text, key);
    }

    const std::string& Id() const { return id_; }
    // "__ENTITY(GameData)#default"
    std::string Key() const { return "__ENTITY(" + host::ShortTypeName(typeid(T)) + ")#" + id_; }
    // The record's declared fields as compact JSON.
    std::string ToJson() const { return EntityCodec::Write(T::Fields(), &Derived_()); }

    // The base declares no stored fields.
    static const host::FieldTable& Fields() {
        static const host::FieldTable table;
        return table;
    }

protected:
    Entity() = default;
    // Whether the record could prepare itself.
    virtual bool Init() = 0;

private:
    struct Registry {
        std::map<std::string, T*, std::less<>> entities;
        std::vector<std::string> ids;
    };
    // Never destroyed, so records with static storage may leave it at exit.
    static Registry& registry() {
        static Registry* r = new Registry;
        return *r;
    }

    T& Derived_() {
        T* self = dynamic_cast<T*>(this);
        if (!self) throw std::invalid_argument("Derived class type mismatch! (Parameter 'TEntity')");
        return *self;
    }
    const T& Derived_() const { return const_cast<Entity*>(this)->Derived_(); }
    void Construct_() {
        if (constructed_) return;
        Derived_();
        if (!Init()) throw std::logic_error("Cannot initialize entity!");
        constructed_ = true;
    }

    std::string id_;
    bool constructed_ = false;
};

}  // namespace Vantoro::ManagerFramework
