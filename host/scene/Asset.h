// Field types that name other assets by path (relative to the assets folder):
//   Asset<T>     a plain data asset of a registered asset type ("materials/red.json")
//   TemplateRef  an object template kept in template storage ("templates/Robot.json"),
//                instantiated with World::Instantiate(*ref.Get())
//   TextAsset    a text resource ("GameBase/gameBaseConfig", under resources/)
// Also: std::map<std::string, T> fields, read from and written as JSON objects.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/core/Field.h"
#include "host/core/GameObject.h"
#include "host/core/SharedString.h"
#include "host/scene/AssetResolver.h"
#include "host/scene/AssetType.h"

namespace host {

template <class T>
struct Asset {
    SharedString path;  // shared by copies: each instantiated copy of a component carries it
    std::shared_ptr<T> ptr;

    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

struct TemplateRef {
    std::string path;
    Ref<GameObject> root;

    GameObject* Get() const { return root.Get(); }
    explicit operator bool() const { return root.alive(); }
};

struct TextAsset {
    std::string path;
    std::string text;
};

namespace detail {
// The path of an asset value: a string, or null for none.
bool AssetPath(const Json& in, std::string& path);
AssetResolver& NeedAssets(FieldReader& r);
std::string LoadTextResource(const std::string& path);
}  // namespace detail

template <class T>
struct FieldTraits<Asset<T>> {
    static std::string TypeName() { return "Asset<" + ShortTypeName(typeid(T)) + ">"; }
    static void Write(const Asset<T>& v, Json& out, const FieldWriter&) {
        if (v.ptr) {
            detail::WriteString(out, v.path.str());
        } else {
            detail::WriteNull(out);
        }
    }
    static void Read(Asset<T>& v, const Json& in, FieldReader& r) {
        Asset<T> out;
        if (std::string path; detail::AssetPath(in, path)) {
            const AssetType* type = AssetRegistry::Find(typeid(T));
            if (!type) throw FieldError(ShortTypeName(typeid(T)) + " is not a registered asset type");
            out.ptr = std::static_pointer_cast<T>(detail::NeedAssets(r).Data(path, *type));
            out.path = std::move(path);
        }
        v = std::move(out);
    }
    static void Copy(Asset<T>& d, const Asset<T>& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<TemplateRef> {
    static std::string TypeName() { return "TemplateRef"; }
    static void Write(const TemplateRef& v, Json& out, const FieldWriter&);
    static void Read(TemplateRef& v, const Json& in, FieldReader& r);
    static void Copy(TemplateRef& d, const TemplateRef& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<TextAsset> {
    static std::string TypeName() { return "TextAsset"; }
    static void Write(const TextAsset& v, Json& out, const FieldWriter&);
    static void Read(TextAsset& v, const Json& in, FieldReader& r);
    static void Copy(TextAsset& d, const TextAsset& s, const RefRemap&) { d = s; }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static std::string TypeName() { return "map<string, " + FieldTraits<T>::TypeName() + ">"; }
    static void Write(const std::map<std::string, T>& v, Json& out, const FieldWriter& w) {
        detail::WriteObject(out);
        for (const auto& [k, e] : v) FieldTraits<T>::Write(e, detail::Member(out, k), w);
    }
    static void Read(std::map<std::string, T>& v, const Json& in, FieldReader& r) {
        detail::ExpectKind(in, detail::IsObject(in), "an object");
        struct Reading {
            std::map<std::string, T> out;
            FieldReader& r;
        } reading{{}, r};
        detail::VisitMembers(in, &reading, [](void* context, const std::string& key, const Json& value) {
            auto& [out, reader] = *static_cast<Reading*>(context);
            try {
                FieldTraits<T>::Read(out[key], value, reader);
            } catch (const FieldError& e) {
                throw FieldError("[\"" + key + "\"]: " + e.what());
            }
        });
        v = std::move(reading.out);
    }
    static void Copy(std::map<std::string, T>& d, const std::map<std::string, T>& s, const RefRemap& m) {
        d.clear();
        for (const auto& [k, e] : s) FieldTraits<T>::Copy(d[k], e, m);
    }
};

}  // namespace host
