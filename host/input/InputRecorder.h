// Records the input of a run as timeline entries: every event as the Input applies it (from the
// window, a timeline or the autoplayer alike) and every console command, each at the unscaled
// time of the frame it acts in, so that a timeline of them replays the run. It keeps the whole
// run (--record) or only the last `window` seconds (for bug reports).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputTimeline.h"

namespace host {

class World;
class Input;

class InputRecorder {
public:
    // `window` seconds kept; 0 keeps everything.
    InputRecorder(World& world, Input& input, double window);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // A console command about to run. Commands that only look (get, dump, help) are left out.
    void Command(std::string_view line);

    // Entries kept, oldest first, and the commands run before the first frame.
    const std::deque<InputTimeline::Entry>& entries() const { return entries_; }
    const std::vector<std::string>& exec() const { return exec_; }
    // Whether the entries reach back to the start of the run (nothing was dropped).
    bool complete() const { return dropped_ == 0; }
    // The entries as a timeline list.
    Json TimelineJson() const;

private:
    void Add(InputTimeline::Entry e);

    World& world_;
    Input& input_;
    double window_;
    std::deque<InputTimeline::Entry> entries_;
    std::vector<std::string> exec_;
    size_t dropped_ = 0;
    bool inFrame_ = false;
    int beginHook_ = 0, endHook_ = 0;
};

}  // namespace host
