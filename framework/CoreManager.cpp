/*
 * Keeps one CoreManager as the recorded instance, holds the managers by type, and writes log
 * entries to the console and to a Markdown file. Instance_ finds or makes the component, and
 * OnInit claims the instance and opens the file. That happens only if showLogs_ is already set by
 * then; otherwise Write_ finds the file closed and entries go to the console alone. OnDestroyed
 * closes the file.
 */
#include "framework/CoreManager.h"

#include "host/core/WallClock.h"

#include <ctime>

#include "framework/ManagerBase.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SafeFile.h"

namespace Vantoro::ManagerFramework {

host::Ref<CoreManager> CoreManager::instance_;
bool CoreManager::showLogs_ = false;

namespace {

// One handle shared by OnInit, Write_ and OnDestroyed; assigning {} to it drops the file, and
// Write_ then skips it.
host::SafeFile& LogFile() {
    static host::SafeFile file;
    return file;
}

// Index of the last "::" outside template brackets and parentheses, or npos.
size_t LastScope(std::string_view s) {
    size_t found = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // In "A<x::y>::B" the inner "::" lies at depth 1 and is passed over, so the result is 7.
        if (depth == 0 && c == ':' && s[i + 1] == ':') {
            found = i;
            ++i;
        }
    }
    return found;
}

std::string_view WithoutTemplateArgs(std::string_view name) {
    size_t open = name.find('<');
    return open == std::string_view::npos ? name : name.substr(0, open);
}

}  // namespace

CoreManager& CoreManager::Instance_() {
    if (CoreManager* live = instance_.Get()) return *live;
    host::World& world = host::World::Current();
    // A component already in the world but not yet recorded is adopted here, so no second one is
    // made.
    if (CoreManager* found = world.FindObjectOfType<CoreManager>()) {
        instance_ = found;
        return *found;
    }
    host::GameObject& object = world.CreateObject("[CoreManager]");
    CoreManager* made = object.AddComponent<CoreManager>();
    // Its creation hook claims the instance at once, unless creation hooks are being held back.
    if (!instance_.alive()) instance_ = made;
    return *made;
}

bool CoreManager::IsInitialized() {
    return instance_.alive();
}

ManagerBase* CoreManager::FindManager_(std::type_index type) const {
    auto it = managers_.find(type);
    if (it == managers_.end()) return nullptr;
    // Null when the recorded component is gone, as well as when the type has no entry.
    return dynamic_cast<ManagerBase*>(it->second.Get());
}

bool CoreManager::RegisterManager_(std::type_index type, ManagerBase& manager) {
    // The key alone decides: a type stays taken until UnregisterManager_ erases it, even if its
    // component is gone.
    if (managers_.contains(type)) return false;
    managers_.emplace(type, host::Ref<host::Component>(&manager));
    manager.registered_ = true;
    return true;
}

void CoreManager::UnregisterManager_(std::type_index type, ManagerBase* manager) {
    auto it = managers_.find(type);
    if (it == managers_.end()) return;
    // The entry goes before Destroy_ runs, so a nested call for the same type finds nothing and
    // returns. A null manager only clears the entry.
    managers_.erase(it);
    if (!manager) return;
    manager->registered_ = false;
    manager->Destroy_();
}

void CoreManager::OnInit() {
    host::World& world = host::World::Current();
    CoreManager* recorded = instance_.Get();
    // A second CoreManager removes itself before it touches the instance or the log file.
    if (recorded && recorded != this) {
        world.Destroy(*this);
        return;
    }
    instance_ = this;
    world.DontDestroyOnLoad(gameObject());
    if (!showLogs_) return;

    const std::string stamp = GetDateTimeString_();
    const std::filesystem::path file = host::DataDirectory::Sub("Logs") / (stamp + ".md");
    std::string error;
    host::SafeFile& out = LogFile();
    out = host::SafeFile::Open(file, {}, error);
    // The heading doubles as a first test of the file: if it cannot be written, the handle is
    // dropped.
    if (!out.isOpen() || !out.Write("# " + stamp + "\n", error)) {
        host::Log::Warning("Cannot open the log file " + file.string() + " (" + error +
                           "); logging to the console only.");
        out = {};
        return;
    }
    Log(LogLevel::Info, "Initialized.");
}

void CoreManager::OnDestroyed() {
    // A duplicate that removed itself in OnInit must not close the log of the live instance.
    if (instance_.Get() != this) return;
    if (showLogs_) Log(LogLevel::Info, "Shutdown.");
    std::string error;
    LogFile().Close(error);
}

std::string CoreManager::GetDateTimeString_() {
    return host::LocalTimeString("D%Y-%m-%dT%H.%M.%S");
}

// Cuts a compiler's function signature down to class and member: "static void A::B<T>::Run(int)
// [with T = int]" gives class "A::B<T>", member "Run", kind "Method".
CoreManager::Caller CoreManager::DescribeCaller_(std::string_view s) {
    if (size_t with = s.find(" [with "); with != std::string_view::npos) s = s.substr(0, with);
    // A lambda reports as its enclosing member.
    if (size_t lambda = s.find("::<lambda"); lambda != std::string_view::npos) s = s.substr(0, lambda);
    // The parameter list: the first '(' outside template brackets, after any "operator".
    size_t paren = std::string_view::npos;
    int depth = 0;
    size_t from = 0;
    // For "operator()" the search starts after its own parentheses, so they are not taken for the
    // parameter list.
    if (size_t op = s.find("operator"); op != std::string_view::npos)
        from = op + 8 + (s.substr(op + 8, 2) == "()" ? 2 : 0);
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == '(' && depth == 0 && i >= from) {
            paren = i;
            break;
        }
    }
    std::string_view name = s.substr(0, paren);
    // Drop the return type and specifiers: the qualified name follows the last space outside brackets.
    depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // The space in "Map<int, A>::Get" is at depth 1 and does not cut the name.
        if (c == ' ' && depth == 0) start = i + 1;
    }
    name = name.substr(start);

    Caller caller;
    size_t scope = LastScope(name);
    if (scope == std::string_view::npos) {
        caller.className = "(global)";
        caller.member = std::string(name);
    } else {
        caller.className = std::string(name.substr(0, scope));
        caller.member = std::string(name.substr(scope + 2));
    }
    std::string_view cls = caller.className;
    if (size_t last = LastScope(cls); last != std::string_view::npos) cls = cls.substr(last + 2);
    // "ns::Box<T>::Box" compares "Box" with "Box" and is a constructor.
    caller.kind = WithoutTemplateArgs(cls) == caller.member ? "Constructor" : "Method";
    return caller;
}

void CoreManager::Write_(LogLevel level, std::string_view message, const LogArgument& argument,
                         const SourceLocation& location) {
    const Caller caller = DescribeCaller_(location.function_name());
    std::string entry;
    entry.reserve(128 + message.size());
    entry += "### ";
    entry += LogLevelName(level);
    entry += ": ";
    entry += message;
    entry += "\n";
    entry += "From `(" + caller.kind + ") " + caller.className + "." + caller.member + "` at _" +
             GetDateTimeString_() + "_\n";
    if (argument.given()) entry += "```\n" + argument.ToString() + "\n```\n";
    entry += "***\n";

    switch (level) {
        case LogLevel::Warning:
            host::Log::Warning(entry);
            break;
        case LogLevel::Error:
        case LogLevel::Exception:
            host::Log::Error(entry);
            break;
        default:
            host::Log::Info(entry);
            break;
    }
    host::SafeFile& out = LogFile();
    std::string error;
    // A failed write warns through host::Log, not Log, so it does not come back here; dropping the
    // handle keeps the warning to one.
    if (out.isOpen() && !out.Write(entry, error)) {
        host::Log::Warning("Cannot write the log file (" + error + "); logging to the console only.");
        out = {};
    }
}

}  // namespace Vantoro::ManagerFramework
