/*
 * Runs text commands against a live World and reports their outcome as a Result. ExecuteAll cuts a
 * script into single commands and hands them to Execute, which tells the observer, calls Run and
 * logs the output or error. Run splits off the command word, checks the arguments and then acts on
 * the world, its Input or its AssetLibrary. The get and set commands share FindField, which turns
 * a dotted name into a field and the address to read or write it at. Named calls live in one table
 * shared by all consoles, while the observer and click handler belong to a single console.
 */
#include "host/scene/Console.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "host/core/ComponentType.h"
#include "host/core/JsonText.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/ObjectPath.h"
#include "host/scene/StateDump.h"
#include "host/scene/WorldRefs.h"
#include "host/storage/SafeFile.h"

namespace host {

namespace {
// Field values are flat or lists of small tuples; anything deeper is a mistake or an attack.
constexpr int kMaxValueDepth = 16;

// Built on first use, so a call can be registered while other static objects are still being set
// up. The std::less<> comparison lets find take a string_view without making a string.
std::map<std::string, Console::CallFn, std::less<>>& Calls() {
    static std::map<std::string, Console::CallFn, std::less<>> m;
    return m;
}

// The casts to unsigned char matter: std::isspace is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The next token of `s` (a quoted one keeps its spaces); `s` keeps the rest.
bool NextToken(std::string_view& s, std::string& token) {
    s = Trim(s);
    token.clear();
    if (s.empty()) return false;
    if (s.front() == '"') {
        size_t end = s.find('"', 1);
        // The opening quote is still in `s` here. That leftover is how takeArgs tells unbalanced
        // quotes from the normal end of the line, where `s` is empty.
        if (end == std::string_view::npos) return false;
        token = std::string(s.substr(1, end - 1));
        s.remove_prefix(end + 1);
        return true;
    }
    // A quote counts as such only at the start of a token: a"b c" gives the two tokens a"b and c".
    size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    token = std::string(s.substr(0, end));
    s.remove_prefix(end);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The first test refuses trailing characters, as in "1.5x". The second is written as a negated
    // <= so that NaN fails it too, as comparisons with NaN are false; infinity and 1e39 are over
    // the float limit.
    if (end != text.c_str() + text.size() || !(std::fabs(v) <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

constexpr float kMaxCoordinate = 100000;
std::string PositionRange(const char* command) {
    return std::string(command) + ": x y z must be numbers from -100000 to 100000";
}

Console::Result Ok(std::string out = {}) {
    return {true, std::move(out)};
}
Console::Result Err(std::string msg) {
    return {false, std::move(msg)};
}

// Passed to FindComponentOn as its `accepts` test when the class name alone decides which
// component is wanted.
bool AnyComponent(const Component*) {
    return true;
}

const char* kHelp =
    "commands: get PATH.Component.field | set PATH.Component.field VALUE | teleport PATH x y z | "
    "spawn TEMPLATE x y z | destroy PATH | key NAME | tap x y | click PATH | call Type.Method | "
    "timescale F | dump FILE | quit | help";
}  // namespace

Console::Console(World& world, Input* input, AssetLibrary* assets)
    : world_(world), input_(input), assets_(assets) {}

// Looked up again on each use when none was given, so an Input attached to the world after the
// console was made is still found. The result can be null, which callers check.
Input* Console::input() {
    return input_ ? input_ : Input::Of(world_);
}
AssetLibrary* Console::assets() {
    return assets_ ? assets_ : AssetLibrary::Of(world_);
}

void Console::RegisterCall(std::string name, CallFn fn) {
    // Registering a name that is already taken replaces the earlier function.
    Calls()[std::move(name)] = std::move(fn);
}

void Console::UnregisterCall(std::string_view name) {
    auto it = Calls().find(name);
    if (it != Calls().end()) Calls().erase(it);
}

// The observer gets the line before it is run, so commands that fail are seen as well. Exceptions
// derived from std::exception end here as an error Result and do not reach the caller.
Console::Result Console::Execute(std::string_view line) {
    if (observer_) observer_(line);
    Result r;
    try {
        r = Run(line);
    } catch (const std::exception& e) {
        r = Err(e.what());
    }
    if (!r.ok) {
        std::string shown(Trim(line));
        // 117 characters plus the three dots make 120, so the shortened text is no longer than the
        // longest one shown whole.
        if (shown.size() > 120) shown = shown.substr(0, 117) + "...";
        Log::Error("console: " + shown + ": " + r.output);
    } else if (!r.output.empty()) {
        Log::Info(r.output);
    }
    return r;
}

// Cuts at ';' when outside quotes and brackets: in "set A.b [1;2]; quit" the first ';' belongs to
// the value and the second ends the command.
bool Console::ExecuteAll(std::string_view lines) {
    bool all = true;
    std::string current;
    int depth = 0;
    bool quoted = false;
    auto flush = [&] {
        // Execute stands left of && so that the command runs even after an earlier one failed; the
        // other way round, the first failure would skip the rest. Blank pieces, as from ";;", are
        // dropped and count as neither success nor failure.
        if (!Trim(current).empty()) all = Execute(current).ok && all;
        current.clear();
    };
    for (char c : lines) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '[' || c == '{')) ++depth;
        // Depth stops at zero. With a stray ']' it would otherwise go to -1, and no later ';'
        // would separate commands until an opening bracket made up for it.
        if (!quoted && (c == ']' || c == '}') && depth > 0) --depth;
        if (c == ';' && !quoted && depth == 0) {
            flush();
            continue;
        }
        current += c;
    }
    // The last command needs no ';'. After an unclosed quote, the remaining text arrives here as
    // one command.
    flush();
    return all;
}

Console::Result Console::FindObject(std::string_view path, GameObject*& out) {
    out = FindObjectByPath(world_, path);
    if (!out) return Err("no object at '" + std::string(path) + "'");
    return Ok();
}

Console::Result Console::FindField(std::string_view where, FieldTarget& out) {
    // Split from the right, so dots in object names stay in the path: "Level/Door.2.Spin.speed"
    // gives field "speed", class "Spin" and path "Level/Door.2".
    size_t dot = where.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == where.size())
        return Err("expected PATH.Component.field or Component.field, got '" + std::string(where) + "'");
    std::string fieldName(where.substr(dot + 1));
    std::string_view rest = where.substr(0, dot);
    size_t dot2 = rest.rfind('.');
    Component* c = nullptr;
    // Without a second dot the first part is a class name, and it must match exactly one live
    // component. The matches are collected, not cut short at the first, so that an ambiguous name
    // is refused with its count.
    if (dot2 == std::string_view::npos) {
        const ComponentType* type = ComponentRegistry::Find(rest);
        if (!type) {
            std::string msg(rest);
            msg.insert(0, 1, '\'');
            msg += "' is not a component class; use PATH.Component.field";
            return Err(std::move(msg));
        }
        std::vector<Component*> found;
        world_.VisitObjects(true, [&](GameObject& o) {
            if (o.destroying()) return true;
            for (Component* comp : o.components())
                if (!comp->destroying() && type->isInstance(comp)) found.push_back(comp);
            return true;
        });
        if (found.empty()) return Err("no live " + type->name);
        if (found.size() > 1)
            return Err(std::to_string(found.size()) + " live " + type->name +
                       " components; name the object path");
        c = found.front();
    } else {
        std::string path(rest.substr(0, dot2));
        std::string typeName(rest.substr(dot2 + 1));
        GameObject* obj = nullptr;
        if (Result r = FindObject(path, obj); !r.ok) return r;
        try {
            // The class name serves both as the type to look for and as the wanted name in
            // messages; the path labels the error.
            c = FindComponentOn(*obj, typeName, &AnyComponent, typeName, path);
        } catch (const FieldError& e) {
            return Err(e.what());
        }
    }
    void* self = nullptr;
    const Field* field = c->type().fields ? c->type().fields->Find(fieldName, c, &self) : nullptr;
    // Both are required, because reads and writes go through `self` and not through the component
    // pointer. On failure the message lists the fields the component does have, if it has a table.
    if (!field || !self) {
        std::string names;
        if (c->type().fields)
            c->type().fields->ForEach(c, [&](const Field& f, void*) {
                names += (names.empty() ? "" : ", ") + std::string(f.name);
            });
        return Err(std::string(c->typeName()) + " has no field '" + fieldName + "'" +
                   (names.empty() ? "" : " (fields: " + names + ")"));
    }
    out = {c, field, self, std::string(where)};
    return Ok();
}

// Tries the commands one after another; a matching branch returns its own Result. Arguments are
// checked before the world is changed, so a usage error has no effect on it.
Console::Result Console::Run(std::string_view line) {
    std::string_view rest = line;
    std::string cmd;
    if (!NextToken(rest, cmd)) return Err("empty command");
    std::vector<std::string> args;
    auto takeArgs = [&](size_t n, const char* usage) -> Result {
        // Works on a copy, leaving `rest` as it was. Text that remains once NextToken gives up
        // means an unclosed quote, which gets its own message before the count is compared.
        std::string_view r = rest;
        std::string tok;
        args.clear();
        while (NextToken(r, tok)) args.push_back(tok);
        if (!Trim(r).empty()) return Err(std::string("unbalanced quotes; usage: ") + usage);
        if (args.size() != n) return Err(std::string("usage: ") + usage);
        return Ok();
    };
    auto floats = [&](size_t from, float* out, size_t n) -> bool {
        for (size_t i = 0; i < n; ++i)
            if (!ParseFloat(args[from + i], out[i])) return false;
        return true;
    };
    // Far beyond any level: physics, cameras and paths lose their precision out there.
    auto position = [&](size_t from, float* out) -> bool {
        if (!floats(from, out, 3)) return false;
        // The limit is inclusive: 100000 passes and 100001 does not.
        for (size_t i = 0; i < 3; ++i)
            if (!(std::fabs(out[i]) <= kMaxCoordinate)) return false;
        return true;
    };

    if (cmd == "help") return Ok(kHelp);

    if (cmd == "get") {
        if (Result r = takeArgs(1, "get PATH.Component.field"); !r.ok) return r;
        FieldTarget t;
        if (Result r = FindField(args[0], t); !r.ok) return r;
        WorldRefs refs(world_, assets());
        Json v;
        t.field->write(t.self, v, refs);
        StateDump::CanonicalFloats(v);
        return Ok(t.label + " = " + v.dump());
    }

    if (cmd == "set") {
        std::string where;
        if (!NextToken(rest, where)) return Err("usage: set PATH.Component.field VALUE");
        // The value is the whole remaining text, not a token, so [1, 2, 3] needs no quotes around
        // it and a quoted string reaches the JSON parser with its quotes.
        std::string text(Trim(rest));
        if (text.empty()) return Err("usage: set PATH.Component.field VALUE");
        FieldTarget t;
        if (Result r = FindField(where, t); !r.ok) return r;
        Json value;
        try {
            value = JsonText::Parse(text, kMaxValueDepth);
        } catch (const JsonTextError& e) {
            // Text that is not JSON is taken as a plain string. JSON refused for another reason is
            // reported, so that it does not end up stored as text.
            if (e.reason() != JsonTextError::Reason::NotJson) return Err(t.label + ": " + e.what());
            value = text;
        }
        // A string field takes the typed text as it is when it parsed as something else: 25
        // becomes "25" and true becomes "true". A value typed in quotes is already a string and
        // loses its quotes.
        if (t.field->typeName() == "string" && !value.is_string()) value = text;
        WorldRefs refs(world_, assets());
        // The old value is kept as JSON, so that it can be put back through the same reader if the
        // new one is refused.
        Json before;
        t.field->write(t.self, before, refs);
        try {
            t.field->read(t.self, value, refs);
        } catch (const FieldError& e) {
            // A failure while restoring is swallowed, so that the user sees why the new value was
            // refused and not a second error.
            try {
                t.field->read(t.self, before, refs);  // a value read halfway leaves nothing behind
            } catch (const std::exception&) {
            }
            return Err(t.label + ": " + e.what());
        }
        // A value of the right type that the class cannot work with goes back too.
        if (t.component && t.component->type().checkFields) {
            // The check looks at the component itself, so the new value has to be in place before
            // it runs.
            try {
                t.component->type().checkFields(t.component);
            } catch (const FieldError& e) {
                try {
                    t.field->read(t.self, before, refs);
                } catch (const std::exception&) {
                }
                return Err(std::string(t.component->typeName()) + "." + e.what());
            }
        }
        // Written out again from the field instead of echoing the input, so the reply shows what
        // the field now holds.
        Json now;
        t.field->write(t.self, now, refs);
        StateDump::CanonicalFloats(now);
        return Ok(t.label + " = " + now.dump());
    }

    if (cmd == "teleport") {
        if (Result r = takeArgs(4, "teleport PATH x y z"); !r.ok) return r;
        float p[3];
        if (!position(1, p)) return Err(PositionRange("teleport"));
        GameObject* obj = nullptr;
        if (Result r = FindObject(args[0], obj); !r.ok) return r;
        obj->transform().SetPosition({p[0], p[1], p[2]});
        return Ok();
    }

    if (cmd == "spawn") {
        if (Result r = takeArgs(4, "spawn TEMPLATE x y z"); !r.ok) return r;
        float p[3];
        if (!position(1, p)) return Err(PositionRange("spawn"));
        AssetLibrary* lib = assets();
        if (!lib) return Err("spawn: no assets are loaded");
        try {
            GameObject& obj = lib->Spawn(args[0], {p[0], p[1], p[2]});
            return Ok("spawned " + obj.Path());
        } catch (const SceneLoadError& e) {
            return Err(e.what());
        }
    }

    if (cmd == "destroy") {
        if (Result r = takeArgs(1, "destroy PATH"); !r.ok) return r;
        GameObject* obj = nullptr;
        if (Result r = FindObject(args[0], obj); !r.ok) return r;
        world_.Destroy(*obj);
        return Ok();
    }

    if (cmd == "key") {
        if (Result r = takeArgs(1, "key NAME"); !r.ok) return r;
        Input* in = input();
        if (!in) return Err("key: this world has no input");
        in->QueueKeyPress(args[0]);
        return Ok();
    }

    if (cmd == "tap") {
        if (Result r = takeArgs(2, "tap x y"); !r.ok) return r;
        float p[2];
        // The world coordinate limit does not apply here; finite numbers in float range are
        // enough.
        if (!floats(0, p, 2)) return Err("tap: x y must be numbers");
        Input* in = input();
        if (!in) return Err("tap: this world has no input");
        in->QueueTap(p[0], p[1]);
        return Ok();
    }

    if (cmd == "click") {
        if (Result r = takeArgs(1, "click PATH"); !r.ok) return r;
        GameObject* obj = nullptr;
        if (Result r = FindObject(args[0], obj); !r.ok) return r;
        // The handler is optional and is set through SetClickHandler; calling an empty
        // std::function would throw.
        if (!click_) return Err("click: there is no user interface to click in this build");
        std::string error = click_(*obj);
        if (!error.empty()) return Err(error);
        return Ok();
    }

    if (cmd == "call") {
        if (Result r = takeArgs(1, "call Type.Method"); !r.ok) return r;
        auto it = Calls().find(args[0]);
        if (it == Calls().end()) return Err("call: no operation named '" + args[0] + "'");
        CallFn fn = it->second;  // the call may register or remove calls
        // An exception derived from std::exception thrown by the operation is turned into this
        // command's error by Execute.
        fn();
        return Ok();
    }

    if (cmd == "timescale") {
        if (Result r = takeArgs(1, "timescale F"); !r.ok) return r;
        float f = 0;
        // Plain comparisons are enough because ParseFloat has already refused NaN. Both ends are
        // allowed, and 0 is a valid scale.
        if (!ParseFloat(args[0], f) || f < 0 || f > 100)
            return Err("timescale: F must be a number from 0 to 100");
        world_.time().timeScale = f;
        return Ok();
    }

    if (cmd == "dump") {
        if (Result r = takeArgs(1, "dump FILE"); !r.ok) return r;
        // Console input may come from a script: it writes below the working directory only.
        std::filesystem::path p = std::filesystem::path(args[0]).lexically_normal();
        // Tested after normalising, so "a/../b" counts as "b" and passes, while "a/../../b"
        // becomes "../b" and is refused. A name such as "..b" passes, as it is not a step upwards.
        // A path ending in a slash has no file name and is refused.
        std::string s = p.generic_string();
        if (p.is_absolute() || p.has_root_name() || s == ".." || s.rfind("../", 0) == 0 || !p.has_filename())
            return Err("dump: FILE must be a relative path below the working directory");
        // Nor through a symbolic link, which could point anywhere.
        std::string error;
        if (!SafeFile::WriteInside(".", p, StateDump::Text(world_, assets()), {.permissions = 0644}, error))
            return Err("dump: cannot write " + s + ": " + error);
        return Ok("state written to " + s);
    }

    if (cmd == "quit") {
        // This is a request, and the call returns: commands after "quit" in the same ExecuteAll
        // text are still run.
        world_.RequestQuit();
        return Ok();
    }

    // Command names are compared exactly, so "Help" ends up here.
    return Err("unknown command '" + cmd + "' (try help)");
}

}  // namespace host
