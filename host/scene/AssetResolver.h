// What field readers ask when a value names another asset by path: a template's stored root,
// or a plain data asset (a material, a level) of a registered asset type.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/core/Ref.h"

namespace host {

class GameObject;
struct AssetType;

class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // The root of a template kept in template storage; throws FieldError when it cannot load.
    virtual Ref<GameObject> Template(std::string_view path) = 0;
    // A data asset of the given type; throws FieldError when it cannot load or is another type.
    virtual std::shared_ptr<void> Data(std::string_view path, const AssetType& type) = 0;
    // The asset path of a template kept in storage, with the object's path inside it; empty
    // when the object is not part of a stored template.
    virtual std::string TemplatePathOf(const GameObject& obj, std::string* inside = nullptr) const = 0;
};

}  // namespace host
