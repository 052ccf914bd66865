// A scripted input timeline: a JSON list of timed pointer, key and console-command entries
//   [{"t": 0.5, "pointer": "down", "x": 270, "y": 700}, {"t": 1.0, "key": "down", "name": "Q"},
//    {"t": 2.0, "command": "set PlayerManager.cashCount 25"}, {"t": 3.0, "focus": "lost"},
//    {"t": 4.0, "stick": [0.5, -1]}]
// or a recorded run's object with the settings it needs around its "input" list (RunSettings).
// t is in simulated (unscaled) seconds since the start. Attached to a world, each entry is
// queued into the Input (or its command run) at the start of the first frame at or after t.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Field.h"
#include "host/input/Input.h"

namespace host {

class World;

// A malformed timeline; the message names the entry ("entry 3 (t 1.5): ...").
class InputTimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputTimeline {
public:
    struct Entry {
        enum class Type { Pointer, Key, Command, Focus, Stick } type = Type::Key;
        MECH_NESTED_ENUM_NAMES(Type, Pointer, Key, Command, Focus, Stick)
        double t = 0;
        PointerEvent pointer = PointerEvent::Move;
        float x = 0, y = 0;  // pointer pixels, or the stick's axes
        bool down = false;   // a key pressed, or the focus gained
        std::string name;    // key name or command line
    };
    // What a recorded run (--record) needs to play the same again, from the object form of a
    // timeline file: {"seed": S, "frameTime": F, "frames": N, "width": W, "height": H,
    //  "exec": ["command", ...], "input": [entries]}. Each is optional.
    struct RunSettings {
        std::optional<uint64_t> seed;
        std::optional<double> frameTime;
        std::optional<int64_t> frames;
        std::optional<int> width, height;
        std::vector<std::string> exec;  // console commands run before the first frame
    };
    // The JSON of one entry, as the file has it.
    static Json EntryJson(const Entry& e);
    using CommandFn = std::function<void(const std::string&)>;
    // A timeline file larger than this is refused unread; entries are flat objects, so lists
    // and objects nest at most this deep.
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 8;

    static InputTimeline Parse(std::string_view text);
    static InputTimeline Load(const std::string& file);

    const std::vector<Entry>& entries() const { return entries_; }
    const RunSettings& settings() const { return settings_; }

    // Plays the timeline into `input`; commands go to `run`. Keeps hooks until destroyed.
    void Attach(World& world, Input& input, CommandFn run);
    void Detach();
    ~InputTimeline();
    InputTimeline() = default;
    InputTimeline(InputTimeline&&) noexcept;
    InputTimeline& operator=(InputTimeline&&) noexcept;
    // Entries not yet played.
    size_t remaining() const { return entries_.size() - next_; }

private:
    void Play();

    std::vector<Entry> entries_;
    RunSettings settings_;
    size_t next_ = 0;
    World* world_ = nullptr;
    Input* input_ = nullptr;
    CommandFn run_;
    int hook_ = 0;
};

}  // namespace host
