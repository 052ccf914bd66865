// Object paths and the reference syntax shared by data files, the console and the state dump.
//   "Level/Zones/HeadZone"                 an object by names from a root
//   "@head"                                an object by its "id" (data files only)
//   "Level/Zones/HeadZone#HeadCreatorAreaActor"   a component of that class on the object
//   {"ref": "..."}                         the same as the plain string
//   {"template": "templates/Robot.json"}   a stored template's root
//   null                                   none
#pragma once

#include <string>
#include <string_view>

#include "host/core/Field.h"

namespace host {

class World;
class GameObject;
class Component;

struct ParsedReference {
    bool none = false;
    std::string object;        // a path or "@id"
    std::string type;          // after '#', or empty
    std::string templatePath;  // {"template": ...}
    std::string inside;        // {"template": ..., "path": ...}: an object inside the template
};

// Throws FieldError when the value is not a reference.
ParsedReference ParseReference(const Json& in);

// An object of the loaded scenes (template storage excluded) by path, inactive ones too;
// nullptr when none (or it is being destroyed).
GameObject* FindObjectByPath(World& world, std::string_view path);
// A descendant of root by path relative to it ("Head/Eye"); root itself for "".
GameObject* FindChildByPath(GameObject& root, std::string_view path);

// The component of `obj` named `type` (or, when empty, the first one `accepts`); throws
// FieldError naming `label` when there is none or it does not fit.
Component* FindComponentOn(GameObject& obj, std::string_view type, bool (*accepts)(const Component*),
                           std::string_view wanted, const std::string& label);

}  // namespace host
