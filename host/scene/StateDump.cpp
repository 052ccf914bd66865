/*
 * Writes the live world as JSON text that can be compared byte by byte. Build walks the loaded
 * scenes and collects a flat list of objects, using Fields for each component and WorldRefs for
 * references, then shortens the floats of the whole document in one go. Text lays that document
 * out with one object per line, and WriteFile stores the text.
 */
#include "host/scene/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "host/core/CharConv.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/scene/WorldRefs.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace {
Json Triple(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// A float widened to double prints with noise: 0.1f becomes 0.10000000149011612. Its shortest
// float text is "0.1", and reading that back as a double gives a value that prints as 0.1.
double ShortFloat(double d) {
    if (!std::isfinite(d)) return d;
    float f = static_cast<float>(d);
    // A double that is not exactly a float keeps its full precision. It also makes a second pass
    // harmless: the double 0.1 differs from 0.1f and stays as it is.
    if (static_cast<double>(f) != d) return d;
    if (f == 0) return 0.0;  // no "-0.0"
    char buf[32];
    // ToChars writes no terminator, which strtod needs. The longest short float text is far below
    // 32 characters, so there is room for it.
    auto res = host::ToChars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace

// Recurses through arrays and objects. Integers such as "layer" and "frame" are not float numbers
// and stay untouched.
void StateDump::CanonicalFloats(Json& j) {
    if (j.is_number_float()) {
        j = ShortFloat(j.get<double>());
    } else if (j.is_structured()) {
        for (Json& e : j) CanonicalFloats(e);
    }
}

// A class without a field table gives an empty object, and a field with no address is left out.
// Floats are not shortened here; Build does that later for the whole document.
Json StateDump::Fields(Component& c, const FieldWriter& writer) {
    Json out = Json::object();
    if (const FieldTable* table = c.type().fields) {
        table->ForEach(&c, [&](const Field& f, void* self) {
            if (!self) return;
            Json v;
            f.write(self, v, writer);
            out[std::string(f.name)] = std::move(v);
        });
    }
    return out;
}

Json StateDump::Build(World& world, AssetResolver* assets) {
    WorldRefs refs(world, assets);
    Json objects = Json::array();
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // Returning here leaves out the children of a dying object as well.
        if (o.destroying()) return;
        Json obj = Json::object();
        obj["path"] = o.Path();
        obj["name"] = o.name();
        obj["tag"] = o.tag();
        obj["layer"] = o.layer();
        obj["active"] = o.activeSelf();
        const Transform& t = o.transform();
        obj["position"] = Triple(t.localPosition());
        obj["rotation"] = Triple(t.localEulerAngles());
        obj["scale"] = Triple(t.localScale());
        Json comps = Json::array();
        for (Component* c : o.components()) {
            if (c->destroying()) continue;
            Json cj = Json::object();
            cj["type"] = std::string(c->typeName());
            cj["enabled"] = c->enabled();
            cj["fields"] = Fields(*c, refs);
            comps.push_back(std::move(cj));
        }
        obj["components"] = std::move(comps);
        objects.push_back(std::move(obj));
        // The parent is already in the list, so it comes before its children.
        for (GameObject* ch : o.children()) visit(*ch);
    };
    for (const auto& s : world.scenes()) {
        if (s->storage || !s->loaded) continue;
        for (GameObject* r : s->roots) visit(*r);
    }
    Json out = Json::object();
    // Rounded to millionths of a second: 0.0166666675 becomes 0.016667.
    out["time"] = std::round(world.time().time * 1e6) / 1e6;
    out["frame"] = world.time().frameCount;
    out["objects"] = std::move(objects);
    CanonicalFloats(out);
    return out;
}

std::string StateDump::Text(World& world, AssetResolver* assets) {
    // One object per line: easy to read, grep and diff.
    Json doc = Build(world, assets);
    // The replace handler swaps invalid UTF-8 in a string for a replacement character; the default
    // would throw and lose the dump. Infinity and NaN come out as null.
    auto compact = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string out =
        "{\"time\": " + compact(doc["time"]) + ", \"frame\": " + compact(doc["frame"]) + ", \"objects\": [";
    const Json& objects = doc["objects"];
    // Two objects give "[", two indented lines joined by a comma, then "]}" on its own line. An
    // empty list closes at once as "[]}".
    for (size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n  " : "\n  ") + compact(objects[i]);
    out += objects.empty() ? "]}\n" : "\n]}\n";
    return out;
}

bool StateDump::WriteFile(World& world, const std::filesystem::path& file, AssetResolver* assets) {
    std::string text = Text(world, assets);
    std::string error;
    SafeFile out = SafeFile::Open(file, {.permissions = 0644}, error);
    // Closing counts as part of writing, so an error that appears only then also makes the result
    // false.
    if (out.isOpen() && out.Write(text, error) && out.Close(error)) return true;
    Log::Error("cannot write the state dump to " + file.string() + ": " + error);
    return false;
}

}  // namespace host
