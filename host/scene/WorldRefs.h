// Reads and writes references against the live world: objects by path, components as
// "path#Type", stored templates as {"template": path}. The console and the state dump use it.
#pragma once

#include "host/core/Field.h"
#include "host/scene/AssetResolver.h"

namespace host {

class World;

class WorldRefs : public FieldReader, public FieldWriter {
public:
    explicit WorldRefs(World& world, AssetResolver* assets = nullptr) : world_(world), assets_(assets) {}

    Ref<GameObject> ObjectRef(const Json& in) override;
    Ref<Component> ComponentRef(const Json& in, bool (*accepts)(const Component*),
                                std::string_view wanted) override;
    AssetResolver* assets() override { return assets_; }

    Json ObjectRef(const Ref<GameObject>& obj) const override;
    Json ComponentRef(const Ref<Component>& c) const override;

private:
    GameObject* Resolve(const struct ParsedReference& where);

    World& world_;
    AssetResolver* assets_;
};

}  // namespace host
