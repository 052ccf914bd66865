/*
 * Turns timeline text into checked, time-sorted entries and feeds them to an Input as simulated
 * time reaches them. Load reads a file and hands it to Parse, which takes either a bare list or an
 * object with run settings, and reports bad content as InputTimelineError. Attach hooks Play into
 * the world's Input stage, and next_ marks how far playing has come. The World and Input must stay
 * alive until Detach or destruction, since the hook uses both.
 */
#include "host/input/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/JsonText.h"
#include "host/core/TextFile.h"
#include "host/core/World.h"

namespace host {

namespace {
using json = Json;

std::string Short(const json& j) {
    return JsonText::Excerpt(j);
}

// Throws a plain runtime_error that says what is wrong but not where; Parse catches it and puts
// the entry's index and time in front.
InputTimeline::Entry ParseEntry(const json& j) {
    if (!j.is_object()) throw std::runtime_error("expected an object, got " + Short(j));
    InputTimeline::Entry e;
    auto t = j.find("t");
    if (t == j.end() || !t->is_number()) throw std::runtime_error("needs a number \"t\"");
    e.t = t->get<double>();
    if (!std::isfinite(e.t) || e.t < 0) throw std::runtime_error("\"t\" must be 0 or more");
    // Counting the kinds first rules out an entry with two of them or none. The last branch below
    // depends on this: it uses "command" without checking that it was found.
    int kinds = int(j.contains("pointer")) + int(j.contains("key")) + int(j.contains("command")) +
                int(j.contains("focus")) + int(j.contains("stick"));
    if (kinds != 1)
        throw std::runtime_error(
            "needs exactly one of \"pointer\", \"key\", \"command\", \"focus\" or \"stick\"");

    auto number = [&](const char* name) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number())
            throw std::runtime_error(std::string("needs a number \"") + name + "\"");
        double v = it->get<double>();
        // The value is tested as a double before it is narrowed: 1e39 is a valid double but too
        // large for a float. Writing the test as a negated <= also turns away NaN, for which the
        // comparison is false.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            throw std::runtime_error(std::string("\"") + name + "\" must be a number within float range");
        return static_cast<float>(v);
    };
    // The branch taken replaces this with the members its kind may have, and the loop at the end
    // refuses anything else, so a misspelt member is an error and not silently ignored.
    std::vector<std::string> allowed{"t"};
    if (auto p = j.find("pointer"); p != j.end()) {
        e.type = InputTimeline::Entry::Type::Pointer;
        // A value that is not a string becomes "", which matches none of the accepted words, so
        // wrong types and wrong words end in the same error.
        std::string kind = p->is_string() ? p->get<std::string>() : "";
        if (kind == "down") {
            e.pointer = PointerEvent::Down;
        } else if (kind == "move") {
            e.pointer = PointerEvent::Move;
        } else if (kind == "up") {
            e.pointer = PointerEvent::Up;
        } else {
            throw std::runtime_error("\"pointer\" must be \"down\", \"move\" or \"up\", got " + Short(*p));
        }
        e.x = number("x");
        e.y = number("y");
        allowed = {"t", "pointer", "x", "y"};
    } else if (auto k = j.find("key"); k != j.end()) {
        e.type = InputTimeline::Entry::Type::Key;
        std::string kind = k->is_string() ? k->get<std::string>() : "";
        if (kind != "down" && kind != "up")
            throw std::runtime_error("\"key\" must be \"down\" or \"up\", got " + Short(*k));
        e.down = kind == "down";
        auto n = j.find("name");
        if (n == j.end() || !n->is_string() || n->get<std::string>().empty())
            throw std::runtime_error("needs a key \"name\" such as \"Q\"");
        e.name = n->get<std::string>();
        allowed = {"t", "key", "name"};
    } else if (auto st = j.find("stick"); st != j.end()) {
        e.type = InputTimeline::Entry::Type::Stick;
        if (!st->is_array() || st->size() != 2 || !(*st)[0].is_number() || !(*st)[1].is_number())
            throw std::runtime_error("\"stick\" must be [x, y], got " + Short(*st));
        const double x = (*st)[0].get<double>(), y = (*st)[1].get<double>();
        if (!(std::fabs(x) <= 1) || !(std::fabs(y) <= 1))
            throw std::runtime_error("\"stick\" axes must be from -1 to 1, got " + Short(*st));
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        allowed = {"t", "stick"};
    } else if (auto f = j.find("focus"); f != j.end()) {
        e.type = InputTimeline::Entry::Type::Focus;
        std::string kind = f->is_string() ? f->get<std::string>() : "";
        if (kind != "lost" && kind != "gained")
            throw std::runtime_error("\"focus\" must be \"lost\" or \"gained\", got " + Short(*f));
        e.down = kind == "gained";
        allowed = {"t", "focus"};
    } else {
        auto c = j.find("command");
        if (!c->is_string() || c->get<std::string>().empty())
            throw std::runtime_error("\"command\" must be a non-empty string");
        e.type = InputTimeline::Entry::Type::Command;
        e.name = c->get<std::string>();
        allowed = {"t", "command"};
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw std::runtime_error("unknown member \"" + it.key() + "\"");
    return e;
}
}  // namespace

namespace {
// Reads the members around the "input" list. A setting that is absent stays unset in the result,
// so a caller can tell "not given" from a given 0.
InputTimeline::RunSettings ParseSettings(const json& j) {
    InputTimeline::RunSettings r;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        // Checks type and range together, both ends included. A number written with a fraction,
        // such as 60.0, is refused even though its value is whole. The bounds used here are small
        // enough for a double to hold exactly.
        auto integer = [&](double lo, double hi) {
            if (!v.is_number_integer() || v.get<double>() < lo || v.get<double>() > hi)
                throw InputTimelineError("\"" + key + "\" must be a whole number from " + Short(json(lo)) +
                                         " to " + Short(json(hi)) + ", got " + Short(v));
            return v.get<double>();
        };
        // Parse handles "input" itself, and "recorded" is accepted but its value is not looked at.
        if (key == "input" || key == "recorded") {
            continue;
        } else if (key == "seed") {
            // The seed does not go through integer(), because a double would round values above
            // 2^53 and the run would get a different seed.
            if (!v.is_number_unsigned())
                throw InputTimelineError("\"seed\" must be a whole number 0 or more");
            r.seed = v.get<uint64_t>();
        } else if (key == "frameTime") {
            if (!v.is_number() || !(v.get<double>() >= 0.0001 && v.get<double>() <= 1))
                throw InputTimelineError("\"frameTime\" must be from 0.0001 to 1, got " + Short(v));
            r.frameTime = v.get<double>();
        } else if (key == "frames") {
            r.frames = static_cast<int64_t>(integer(0, 1e8));
        } else if (key == "width") {
            r.width = static_cast<int>(integer(1, 16384));
        } else if (key == "height") {
            r.height = static_cast<int>(integer(1, 16384));
        } else if (key == "exec") {
            if (!v.is_array()) throw InputTimelineError("\"exec\" must be a list of commands");
            for (const json& c : v) {
                if (!c.is_string() || c.get<std::string>().empty())
                    throw InputTimelineError("\"exec\" must be a list of commands, got " + Short(c));
                r.exec.push_back(c.get<std::string>());
            }
        } else {
            throw InputTimelineError("unknown member \"" + key + "\"");
        }
    }
    return r;
}
}  // namespace

// The counterpart of ParseEntry: it writes just the members that ParseEntry allows for the entry's
// type. A member added here must be added to that branch's allowed list too, or recordings will no
// longer load.
json InputTimeline::EntryJson(const Entry& e) {
    json j = {{"t", e.t}};
    switch (e.type) {
        case Entry::Type::Pointer:
            j["pointer"] = e.pointer == PointerEvent::Down ? "down"
                           : e.pointer == PointerEvent::Up ? "up"
                                                           : "move";
            j["x"] = e.x;
            j["y"] = e.y;
            break;
        case Entry::Type::Key:
            j["key"] = e.down ? "down" : "up";
            j["name"] = e.name;
            break;
        case Entry::Type::Command:
            j["command"] = e.name;
            break;
        case Entry::Type::Focus:
            j["focus"] = e.down ? "gained" : "lost";
            break;
        case Entry::Type::Stick:
            j["stick"] = json::array({e.x, e.y});
            break;
    }
    return j;
}

InputTimeline InputTimeline::Parse(std::string_view text) {
    json doc;
    try {
        doc = JsonText::Parse(text, kMaxDepth);
    } catch (const JsonTextError& e) {
        throw InputTimelineError(e.what());
    }
    InputTimeline timeline;
    if (doc.is_object()) {
        auto input = doc.find("input");
        if (input == doc.end() || !input->is_array())
            throw InputTimelineError("expected a list of entries, or a recorded run with its \"input\" list");
        // The settings are read while doc is still the whole object; the next lines replace doc
        // with its "input" list, so both file forms share the code below.
        timeline.settings_ = ParseSettings(doc);
        // The list lives inside doc, so it is moved to a local before doc is overwritten.
        json list = std::move(*input);
        doc = std::move(list);
    }
    if (!doc.is_array()) throw InputTimelineError("expected a list of entries");
    for (size_t i = 0; i < doc.size(); ++i) {
        try {
            timeline.entries_.push_back(ParseEntry(doc[i]));
        } catch (const std::runtime_error& e) {
            // The index counts from 0 in file order, as sorting comes later. The time is added
            // only if the entry has a numeric "t", giving "entry 0 (t -1): ..." or just "entry 1:
            // ...".
            std::string where = "entry " + std::to_string(i);
            if (doc[i].is_object() && doc[i].contains("t") && doc[i]["t"].is_number())
                where += " (t " + doc[i]["t"].dump() + ")";
            throw InputTimelineError(where + ": " + e.what());
        }
    }
    // Play stops at the first entry that is not yet due, so the list must be in time order. The
    // stable sort keeps entries with the same t in the order the file gives them.
    std::stable_sort(timeline.entries_.begin(), timeline.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.t < b.t; });
    return timeline;
}

InputTimeline InputTimeline::Load(const std::string& file) {
    std::string text;
    if (TextFile::Status status = TextFile::Read(file, kMaxBytes, text); status != TextFile::Status::Ok)
        throw InputTimelineError(file + ": " + TextFile::Describe(status, kMaxBytes));
    try {
        return Parse(text);
    } catch (const InputTimelineError& e) {
        // Puts the path before the message, which Parse cannot do as it sees only text.
        throw InputTimelineError(file + ": " + e.what());
    }
}

InputTimeline::~InputTimeline() {
    Detach();
}

// The members get their default values before this runs, so the assignment's Detach finds no world
// and does nothing.
InputTimeline::InputTimeline(InputTimeline&& o) noexcept {
    *this = std::move(o);
}

// Takes over the entries, settings and position but not the attachment. The source's hook captures
// the source's address, so it is removed, and the target plays nothing until Attach is called on
// it.
InputTimeline& InputTimeline::operator=(InputTimeline&& o) noexcept {
    if (this == &o) return *this;
    Detach();
    entries_ = std::move(o.entries_);
    settings_ = std::move(o.settings_);
    next_ = o.next_;
    o.Detach();
    return *this;
}

// Detaches first, so attaching twice does not leave two hooks playing the same entries. The
// position is not reset: a timeline attached again goes on from next_.
void InputTimeline::Attach(World& world, Input& input, CommandFn run) {
    Detach();
    world_ = &world;
    input_ = &input;
    run_ = std::move(run);
    // Runs ahead of the point where the Input applies its queue, so events queued by Play take
    // effect in the same frame.
    hook_ = world.AddStageHook(Stage::Input, Input::kApplyOrder - 10, [this] { Play(); });
}

void InputTimeline::Detach() {
    // A null world_ means not attached, which makes a second Detach or one before any Attach
    // harmless.
    if (world_) world_->RemoveStageHook(hook_);
    world_ = nullptr;
    input_ = nullptr;
    hook_ = 0;
}

void InputTimeline::Play() {
    // The small allowance lets a frame whose summed time falls just short of t still play the
    // entry. It must stay below the 1e-5 that InputRecorder adds to commands between frames, or
    // those would replay one frame early.
    const double now = world_->time().unscaledTime + 1e-6;
    // A long frame may pass several entries; they are played in order within this one call.
    while (next_ < entries_.size() && entries_[next_].t <= now) {
        const Entry& e = entries_[next_++];
        switch (e.type) {
            case Entry::Type::Pointer:
                input_->QueuePointer(e.pointer, e.x, e.y);
                break;
            case Entry::Type::Key:
                input_->QueueKey(e.name, e.down);
                break;
            case Entry::Type::Command:
                // A command runs at once, while input events wait in the queue until the Input
                // applies them. With equal times, a command therefore acts before a pointer or key
                // entry listed ahead of it.
                if (run_) run_(e.name);
                break;
            case Entry::Type::Focus:
                input_->QueueFocus(e.down);
                break;
            case Entry::Type::Stick:
                input_->QueueStick(e.x, e.y);
                break;
        }
    }
}

}  // namespace host
