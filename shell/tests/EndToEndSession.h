// What the end-to-end tests share: a folder of their own with a data directory, a timeline of
// input entries and console commands, the real program run headless inside that folder (the
// console writes its dumps below the working directory), readers of the dumps it writes and a
// comparison of two of them.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where two state dumps (one object a line) first differ: the line number, the start of the line
// (the object's path) and each side from a little before the first differing character; empty
// when they are the same.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t lineStart = at == 0 ? 0 : a.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const size_t line =
        static_cast<size_t>(std::count(a.begin(), a.begin() + static_cast<long>(at), '\n')) + 1;
    const size_t from = std::max(lineStart, at >= 60 ? at - 60 : 0);
    auto part = [&](const std::string& s) {
        return s.substr(from, std::min(s.find('\n', from), from + 200) - from);
    };
    return "line " + std::to_string(line) + " (" + a.substr(lineStart, std::min<size_t>(80, at - lineStart)) +
           "...):\n  " + part(a) + "\n  " + part(b);
}

// The exit code (-1 when the program did not exit by itself) and everything it wrote.
struct Run {
    int code = -1;
    std::string output;
};

// A shell command with its standard error folded into what it wrote.
inline Run Shell(const std::string& command) {
    Run run;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Session {
public:
    // The folder is the system's temporary folder's mechline-<name>-e2e-<pid>, made afresh.
    explicit Session(const std::string& name)
        : dir(fs::temp_directory_path() / ("mechline-" + name + "-e2e-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~Session() { fs::remove_all(dir); }
    // Empties the data directory: the next run starts from a fresh save.
    void FreshSave() const {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Timeline entries.
    void Command(double t, const std::string& command) {
        timeline.push_back({{"t", t}, {"command", command}});
    }
    void Pointer(double t, const char* kind, double x, double y) {
        timeline.push_back({{"t", t}, {"pointer", kind}, {"x", x}, {"y", y}});
    }
    void Tap(double t, double hold = kFrame) {
        Pointer(t, "down", 270, 300);
        Pointer(t + hold, "up", 270, 300);
    }
    void KeyAt(double t, const char* name, bool down) {
        timeline.push_back({{"t", t}, {"key", down ? "down" : "up"}, {"name", name}});
    }
    void Key(double t, const char* name, double hold = kFrame) {
        KeyAt(t, name, true);
        KeyAt(t + hold, name, false);
    }
    // Dumps the state under `name` at time t.
    void Dump(double t, const std::string& name) { Command(t, "dump " + name + ".json"); }
    // Writes the timeline to the folder and gives its path.
    std::string WriteTimeline() const {
        const fs::path file = dir / "timeline.json";
        std::ofstream(file) << timeline.dump(1);
        return file.string();
    }

    // The program, headless on the test's data directory, with the assets folder given.
    Run Mechline(const std::vector<std::string>& args, const fs::path& assets = MECHLINE_ASSETS_DIR) const {
        std::string cmd = "cd " + Quote(dir.string()) + " && MECHLINE_ASSETS=" + Quote(assets.string()) +
                          " " + Quote(MECHLINE_BINARY) + " --headless --data-dir " +
                          Quote((dir / "data").string());
        for (const std::string& a : args) cmd += ' ' + Quote(a);
        return Shell(cmd);
    }
    // The timeline played for `seconds`, with more arguments; the output is kept in `output`.
    int Play(double seconds, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--input", WriteTimeline(), "--seconds", std::to_string(seconds)};
        args.insert(args.end(), more.begin(), more.end());
        Run run = Mechline(args);
        output += run.output;
        return run.code;
    }

    // A dump written by the program; a missing one fails the test (with the program's output).
    json State(const std::string& name) const {
        const std::string text = Read(dir / (name + ".json"));
        if (text.empty()) {
            ADD_FAILURE() << "no dump " << name << "\n" << output;
            return json::object();
        }
        return json::parse(text);
    }
    static const json* Object(const json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static bool Active(const json& dump, const std::string& path) {
        const json* o = Object(dump, path);
        return o && (*o)["active"].get<bool>();
    }
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        if (const json* o = Object(dump, path))
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return c.value("fields", json::object());
        ADD_FAILURE() << "no " << type << " at " << path;
        return json::object();
    }

    fs::path dir;
    json timeline = json::array();
    std::string output;
};

}  // namespace e2e
