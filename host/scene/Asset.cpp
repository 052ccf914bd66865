/*
 * Reads and writes the JSON form of template and text asset fields. Both readers pass the value
 * through AssetPath, which tells null from a path; a path is then loaded at once, a template by
 * the reader's AssetResolver and a text by TextResources. A missing resolver or text raises
 * FieldError.
 */
#include "host/scene/Asset.h"

#include <nlohmann/json.hpp>

#include "host/storage/TextResources.h"

namespace host {

namespace detail {

bool AssetPath(const Json& in, std::string& path) {
    if (in.is_null()) return false;
    ExpectKind(in, in.is_string() && !in.get<std::string>().empty(), "an asset path or null");
    path = in.get<std::string>();
    return true;
}

AssetResolver& NeedAssets(FieldReader& r) {
    AssetResolver* a = r.assets();
    if (!a) throw FieldError("assets cannot be loaded here");
    return *a;
}

std::string LoadTextResource(const std::string& path) {
    std::optional<std::string> text = TextResources::Load(path);
    if (!text) throw FieldError("text resource '" + path + "' does not exist");
    return *text;
}

}  // namespace detail

void FieldTraits<TemplateRef>::Write(const TemplateRef& v, Json& out, const FieldWriter&) {
    // A reference whose root has been destroyed is written as null even though its path is still
    // set.
    out = v.root.alive() ? Json(v.path) : Json(nullptr);
}

void FieldTraits<TextAsset>::Write(const TextAsset& v, Json& out, const FieldWriter&) {
    out = v.path.empty() ? Json(nullptr) : Json(v.path);
}

void FieldTraits<TemplateRef>::Read(TemplateRef& v, const Json& in, FieldReader& r) {
    TemplateRef out;
    // {"template": path} is accepted too, the form object references use.
    const Json* value = &in;
    if (in.is_object() && in.size() == 1 && in.contains("template")) value = &in["template"];
    // Null skips the load and leaves `out` empty; `v` is assigned only at the end, so a throw here
    // keeps its old value.
    if (detail::AssetPath(*value, out.path)) out.root = detail::NeedAssets(r).Template(out.path);
    v = std::move(out);
}

void FieldTraits<TextAsset>::Read(TextAsset& v, const Json& in, FieldReader&) {
    TextAsset out;
    if (detail::AssetPath(in, out.path)) out.text = detail::LoadTextResource(out.path);
    v = std::move(out);
}

}  // namespace host
