/*
 * Stamps applied input events and console commands with the world's unscaled time and keeps them
 * in one list that can be written out as a timeline. An observer on the Input delivers the events,
 * and two stage hooks mark whether a frame is running, which Command needs to pick its time. Both
 * paths end in Add, which also trims old entries. The World and Input must outlive the recorder,
 * because its destructor calls into both.
 */
#include "host/input/InputRecorder.h"

#include <climits>

#include "host/core/World.h"
#include "host/input/Input.h"

namespace host {

namespace {
// A command run between two frames (from the window's console) acts before the next frame:
// its entry is put just after this frame's time, which the next frame reaches and this one not.
constexpr double kBetweenFrames = 1e-5;

std::string FirstWord(std::string_view line) {
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string_view::npos) return "";
    size_t b = line.find_first_of(" \t", a);
    return std::string(line.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
}
}  // namespace

InputRecorder::InputRecorder(World& world, Input& input, double window)
    : world_(world), input_(input), window_(window) {
    // These two orders bracket the frame, so inFrame_ is already true when events are applied and
    // stays true until rendering ends.
    beginHook_ = world_.AddStageHook(Stage::Input, INT_MIN, [this] { inFrame_ = true; });
    endHook_ = world_.AddStageHook(Stage::Render, INT_MAX, [this] { inFrame_ = false; });
    input_.SetObserver([this](const Input::Event& e) {
        InputTimeline::Entry entry;
        entry.t = world_.time().unscaledTime;
        switch (e.type) {
            case Input::Event::Type::Key:
                entry.type = InputTimeline::Entry::Type::Key;
                entry.name = e.key;
                entry.down = e.down;
                break;
            case Input::Event::Type::Pointer:
                entry.type = InputTimeline::Entry::Type::Pointer;
                entry.pointer = e.pointer;
                entry.x = e.x;
                entry.y = e.y;
                break;
            case Input::Event::Type::Stick:
                entry.type = InputTimeline::Entry::Type::Stick;
                entry.x = e.x;
                entry.y = e.y;
                break;
            case Input::Event::Type::Focus:
                entry.type = InputTimeline::Entry::Type::Focus;
                entry.down = e.down;
                break;
        }
        Add(std::move(entry));
    });
}

InputRecorder::~InputRecorder() {
    // The observer and both hooks capture this, so they must not outlive the recorder.
    input_.SetObserver(nullptr);
    world_.RemoveStageHook(beginHook_);
    world_.RemoveStageHook(endHook_);
}

void InputRecorder::Command(std::string_view line) {
    const std::string word = FirstWord(line);
    if (word.empty() || word == "get" || word == "dump" || word == "help") return;
    if (world_.time().frameCount == 0) {
        exec_.emplace_back(line);
        return;
    }
    InputTimeline::Entry e;
    e.type = InputTimeline::Entry::Type::Command;
    e.name = std::string(line);
    // After a frame at 0.05 a command gets 0.05001. On replay that frame reaches only 0.050001, as
    // InputTimeline::Play adds 1e-6, so the command waits for the next one.
    e.t = world_.time().unscaledTime + (inFrame_ ? 0 : kBetweenFrames);
    Add(std::move(e));
}

void InputRecorder::Add(InputTimeline::Entry e) {
    entries_.push_back(std::move(e));
    if (window_ <= 0) return;
    // Age is measured from the newest entry, not the clock: with a window of 1 and a newest entry
    // at 3.0, those before 2.0 go and one at exactly 2.0 stays.
    const double since = entries_.back().t - window_;
    while (!entries_.empty() && entries_.front().t < since) {
        entries_.pop_front();
        ++dropped_;
    }
}

Json InputRecorder::TimelineJson() const {
    Json list = Json::array();
    for (const InputTimeline::Entry& e : entries_) list.push_back(InputTimeline::EntryJson(e));
    return list;
}

}  // namespace host
