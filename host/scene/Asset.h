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
        out = v.ptr ? Json(v.path.str()) : Json(nullptr);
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
    static void Write(const TemplateRef& v, Json& out, const FieldWriter&) {
        out = v.root.alive() ? Json(v.path) : Json(nullptr);
    }
    static void Read(TemplateRef& v, const Json& in, FieldReader& r);
    static void Copy(TemplateRef& d, const TemplateRef& s, const RefRemap&) { d = s; }
};

template <>
struct FieldTraits<TextAsset> {
    static std::string TypeName() { return "TextAsset"; }
    static void Write(const TextAsset& v, Json& out, const FieldWriter&) {
        out = v.path.empty() ? Json(nullptr) : Json(v.path);
    }
    static void Read(TextAsset& v, const Json& in, FieldReader& r);
    static void Copy(TextAsset& d, const TextAsset& s, const RefRemap&) { d = s; }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static std::string TypeName() { return "map<string, " + FieldTraits<T>::TypeName() + ">"; }
    static void Write(const std::map<std::string, T>& v, Json& out, const FieldWriter& w) {
        out = Json::object();
        for (const auto& [k, e] : v) FieldTraits<T>::Write(e, out[k], w);
    }
    static void Read(std::map<std::string, T>& v, const Json& in, FieldReader& r) {
        detail::ExpectKind(in, in.is_object(), "an object");
        std::map<std::string, T> out;
        for (auto it = in.begin(); it != in.end(); ++it) {
            try {
                FieldTraits<T>::Read(out[it.key()], it.value(), r);
            } catch (const FieldError& e) {
                throw FieldError("[\"" + it.key() + "\"]: " + e.what());
            }
        }
        v = std::move(out);
    }
    static void Copy(std::map<std::string, T>& d, const std::map<std::string, T>& s, const RefRemap& m) {
        d.clear();
        for (const auto& [k, e] : s) FieldTraits<T>::Copy(d[k], e, m);
    }
};

}  // namespace host
