// The developer console: text commands run from --exec, the input timeline and the in-game
// console window. Every command either does what it says or logs an error and changes nothing.
//   get PATH.Component.field        set PATH.Component.field VALUE
//   teleport PATH x y z             spawn TEMPLATE x y z         destroy PATH
//   key NAME                        tap x y                      click PATH
//   call Type.Method                timescale F                  dump FILE
//   quit                            help
// PATH is an object path ("Level/Zones/HeadZone"; quote it when it has spaces). A first
// segment that is a registered component class means the one live component of that class:
// "set PlayerManager.cashCount 25". VALUE is read as JSON when it parses, else as text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

class World;
class GameObject;
class Component;
class Input;
class AssetLibrary;
struct Field;

class Console {
public:
    struct Result {
        bool ok = false;
        std::string output;  // the value of get, or the error
    };
    // Clicks the UI button at an object; returns an empty string on success, else the error.
    using ClickHandler = std::function<std::string(GameObject&)>;
    using CallFn = std::function<void()>;

    // Input and assets default to those attached to the world.
    explicit Console(World& world, Input* input = nullptr, AssetLibrary* assets = nullptr);

    // One command; the output or error also goes to the log.
    Result Execute(std::string_view line);
    // Commands separated by ';' (outside quotes and brackets); true when all succeeded.
    bool ExecuteAll(std::string_view lines);

    void SetClickHandler(ClickHandler fn) { click_ = std::move(fn); }
    // Told every command line before it runs (a recording of the run's input); empty to stop.
    void SetObserver(std::function<void(std::string_view)> fn) { observer_ = std::move(fn); }

    // Named operations for "call Type.Method", shared by every console.
    static void RegisterCall(std::string name, CallFn fn);
    static void UnregisterCall(std::string_view name);

private:
    struct FieldTarget {
        Component* component = nullptr;
        const Field* field = nullptr;
        void* self = nullptr;
        std::string label;
    };
    Result Run(std::string_view line);
    Result FindField(std::string_view where, FieldTarget& out);
    Result FindObject(std::string_view path, GameObject*& out);
    Input* input();
    AssetLibrary* assets();

    World& world_;
    Input* input_;
    AssetLibrary* assets_;
    ClickHandler click_;
    std::function<void(std::string_view)> observer_;
};

}  // namespace host
