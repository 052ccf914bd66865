// Bug reports a developer can replay: when a component stops on a fault, or the program gets a
// fatal signal, a folder in the data directory's reports/ gets the last minute of input (a
// timeline with the seed, frame time and window size it needs; from the start of the run when
// that is within the minute, and then it replays to the moment of the report), the state dump
// and what happened; the log says where. Also writes --record's timeline of a whole run.
//
// On a fatal signal the handler first writes, with async-signal-safe calls only (mkdir, open,
// write), a note of the signal, the seed and the frame into a folder named when the run
// started; then, as a best effort under a 5-second alarm, the input and the state dump with the
// ordinary code (which may not finish when the signal came from inside the allocator); then the
// signal takes its default course.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/Field.h"

namespace host {
class World;
class InputRecorder;
class AssetResolver;
}  // namespace host

namespace app {

class BugReports {
public:
    struct Run {
        uint64_t seed = 0;
        double frameTime = 0;  // 0: the run steps by the clock
        int width = 0, height = 0;
    };
    static constexpr double kWindow = 60;  // seconds of input in a report
    static constexpr int kMaxPerRun = 5;   // fault reports; later faults are only logged

    // Watches `world` for faults and the process for fatal signals until destroyed.
    BugReports(host::World& world, host::InputRecorder& recorder, host::AssetResolver* assets, Run run);
    ~BugReports();
    BugReports(const BugReports&) = delete;
    BugReports& operator=(const BugReports&) = delete;

    // The recorded input since `since` seconds as a timeline file (the object form), with the
    // settings a replay needs; `frames` ends the replay there.
    static host::Json Timeline(const host::InputRecorder& recorder, const Run& run, double since,
                               std::optional<int64_t> frames);
    // A timeline as text: its settings, then one entry a line.
    static std::string TimelineText(const host::Json& timeline);
    // Writes a whole file, never through a link or into a pipe (reports and recordings go
    // through here); false with `error` set.
    static bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error);

    // Writes a report now (what happened in `what`); the folder, or empty when it failed.
    std::filesystem::path Write(std::string_view kind, std::string_view what);

private:
    void InstallSignalHandlers();
    void RemoveSignalHandlers();
    static void OnSignal(int sig);

    host::World& world_;
    host::InputRecorder& recorder_;
    host::AssetResolver* assets_;
    Run run_;
    int written_ = 0;
};

}  // namespace app
