/*
 * Turns a stopped component or a fatal signal into a folder holding a note, recent input and the
 * state dump. A component fault takes the ordinary path: the constructor's observer calls Write(),
 * which composes the files through Timeline(), TimelineText() and StateDump. A fatal signal goes
 * to OnSignal(), a static function that works from the globals InstallSignalHandlers() filled
 * beforehand. Both paths refer to the world and the recorder, so those must outlive the BugReports
 * object.
 */
#include "app/BugReports.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/InputRecorder.h"
#include "host/scene/StateDump.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SafeFile.h"

namespace app {

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__
// Each entry is paired by index with g_previous, which keeps the action to put back. A signal
// added here also wants a case in SignalName(), or the note calls it just "signal".
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr unsigned kBestEffortSeconds = 5;

// What the signal handler may touch: made before any signal can come.
BugReports* g_reports = nullptr;
const host::World* g_world = nullptr;
uint64_t g_seed = 0;
char g_reportsDir[4096];
char g_signalDir[4096];  // reports/crash-<start>-<pid>
struct sigaction g_previous[kSignalCount];
std::vector<char> g_altStack;
volatile sig_atomic_t g_inHandler = 0;

// Async-signal-safe text building.
struct SafeText {
    // Fixed storage, since a signal handler must not allocate. Longer text is cut, and n never
    // passes 1023, which leaves room for the terminating zero OnSignal() adds to the path.
    char buf[1024];
    size_t n = 0;
    void Add(const char* s) {
        while (*s && n + 1 < sizeof buf) buf[n++] = *s++;
    }
    // Digits come out lowest first and are copied backwards: 405 fills digits with '5', '0', '4'
    // and appends "405". The do-while gives 0 its one digit; the largest 64-bit value needs 20 of
    // the 24 places.
    void Add(uint64_t v) {
        char digits[24];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v && k < 24);
        while (k > 0 && n + 1 < sizeof buf) buf[n++] = digits[--k];
    }
};

// write() may take fewer bytes than offered: of 100 with 60 taken, the next call offers the last
// 40. An error or a zero count ends the loop silently and drops the rest.
void SafeWriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w <= 0) return;
        data += w;
        n -= static_cast<size_t>(w);
    }
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
    }
    return "signal";
}

// The terminating zero counts too: in a 4096-byte buffer a path of 4095 characters fits and one of
// 4096 is refused. A cut path would name some other folder.
bool CopyPath(char* out, size_t size, const std::string& path) {
    if (path.size() + 1 > size) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}
#endif

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

BugReports::BugReports(host::World& world, host::InputRecorder& recorder, host::AssetResolver* assets,
                       Run run)
    : world_(world), recorder_(recorder), assets_(assets), run_(run) {
    // Write() raises written_ even when it fails, so a full disk cannot cause endless attempts:
    // with no other reports, five faults go through and the sixth returns here. The lambda keeps
    // `this`, hence the reset in the destructor.
    world_.SetFaultObserver([this](host::Component& c, std::string_view what) {
        if (written_ >= kMaxPerRun) return;
        Write("fault",
              c.gameObject().Path() + " (" + std::string(c.typeName()) + ") stopped: " + std::string(what));
    });
    InstallSignalHandlers();
}

BugReports::~BugReports() {
    RemoveSignalHandlers();
    world_.SetFaultObserver(nullptr);
}

host::Json BugReports::Timeline(const host::InputRecorder& recorder, const Run& run, double since,
                                std::optional<int64_t> frames) {
    host::Json input = host::Json::array();
    double first = -1;
    for (const auto& e : recorder.entries()) {
        if (e.t < since) continue;
        if (first < 0) first = e.t;
        input.push_back(host::InputTimeline::EntryJson(e));
    }
    // Whole means the recorder reports itself complete and the window reaches back to the start.
    // With the 60-second window, a report at 45 s has since = -15 and can be whole; at 90 s it has
    // since = 30 and leaves earlier entries out.
    const bool whole = recorder.complete() && since <= 0;
    host::Json out = host::Json::object();
    out["recorded"] = {{"by", std::string("mechline ") + MECHLINE_VERSION},
                       {"fromTheStart", whole},
                       {"since", whole ? 0.0 : since}};
    out["seed"] = run.seed;
    if (run.frameTime > 0) out["frameTime"] = run.frameTime;
    // The frame count and the exec lines belong to a replay from the start, so a partial timeline
    // goes without them.
    if (frames && whole) out["frames"] = *frames;
    out["width"] = run.width;
    out["height"] = run.height;
    if (whole) out["exec"] = recorder.exec();
    out["input"] = std::move(input);
    return out;
}

std::string BugReports::TimelineText(const host::Json& timeline) {
    // The settings first, then one entry a line.
    std::string text = "{";
    // Input is skipped here and written last, so each setting can end in a comma whatever the key
    // order, and the text stays valid JSON without any settings or entries.
    for (auto it = timeline.begin(); it != timeline.end(); ++it) {
        if (it.key() == "input") continue;
        text += "\n \"" + it.key() + "\": " + it.value().dump() + ",";
    }
    text += "\n \"input\": [";
    const host::Json empty = host::Json::array();
    const host::Json& input = timeline.contains("input") ? timeline["input"] : empty;
    for (size_t i = 0; i < input.size(); ++i) text += (i ? ",\n  " : "\n  ") + input[i].dump();
    return text + "\n ]\n}\n";
}

bool BugReports::WriteText(const fs::path& file, const std::string& text, std::string& error) {
    host::SafeFile out = host::SafeFile::Open(file, {}, error);
    return out.isOpen() && out.Write(text, error) && out.Close(error);
}

fs::path BugReports::Write(std::string_view kind, std::string_view what) {
    // Counted before the name is built: the number tells apart two reports of the same kind,
    // second and process.
    ++written_;
    const fs::path base = host::DataDirectory::Path();
    const fs::path relative =
        fs::path("reports") / (std::string(kind) + "-" + UtcStamp() + "-" + std::to_string(::getpid()) + "-" +
                               std::to_string(written_));
    const fs::path dir = base / relative;
    if (std::string why; !host::SafeFile::MakeFolders(base, relative, why)) {
        host::Log::Error("cannot write a bug report into " + dir.string() + ": " + why);
        return {};
    }
    const host::Time& time = world_.time();
    std::string note = std::string(kind) + ": " + std::string(what) + "\nseed " + std::to_string(run_.seed) +
                       "\nframe " + std::to_string(time.frameCount) + "\nseconds " +
                       std::to_string(time.unscaledTime) + "\n";
    std::string error;
    const double since = time.unscaledTime - kWindow;
    // The chain stops at the first failure, so error describes that one. Files already written
    // stay in the folder although an empty path is returned.
    bool ok = WriteText(dir / "what.txt", note, error) &&
              WriteText(dir / "input.json",
                        TimelineText(Timeline(recorder_, run_, since, world_.framesAsked())), error) &&
              WriteText(dir / "state.json", host::StateDump::Text(world_, assets_), error);
    if (!ok) {
        host::Log::Error("bug report incomplete: " + error);
        return {};
    }
    host::Log::Error("a bug report is in " + dir.string() +
                     " (input.json replays with: mechline --headless --input input.json)");
    return dir;
}

#ifdef __EMSCRIPTEN__
// The browser has no signals to catch; a fault of game code still leaves its report.
void BugReports::InstallSignalHandlers() {}
void BugReports::RemoveSignalHandlers() {}
void BugReports::OnSignal(int) {}
#else
void BugReports::InstallSignalHandlers() {
    // Both paths are built now because joining strings allocates, which the handler must avoid.
    // When one does not fit its buffer, no handler is installed and signals keep their former
    // course.
    const std::string reports = (host::DataDirectory::Resolve() / "reports").string();
    const std::string crash = reports + "/crash-" + UtcStamp() + "-" + std::to_string(::getpid());
    if (!CopyPath(g_reportsDir, sizeof g_reportsDir, reports) ||
        !CopyPath(g_signalDir, sizeof g_signalDir, crash))
        return;
    g_reports = this;
    g_world = &world_;
    g_seed = run_.seed;
    // A stack of its own, so that a stack overflow can still be reported.
    g_altStack.resize(1 << 20);  // room for the best-effort dump too
    stack_t ss{};
    // The kernel keeps just this address and size, so the vector must not be resized or freed
    // while the handlers are installed.
    ss.ss_sp = g_altStack.data();
    ss.ss_size = g_altStack.size();
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = &BugReports::OnSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action on entry, so the raise() at the end of OnSignal()
    // does not call the handler again. SA_ONSTACK makes the handler run on the stack set above.
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
}

void BugReports::RemoveSignalHandlers() {
    // An object whose installation gave up never filled g_previous and must not restore from it.
    if (g_reports != this) return;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    // Cleared after the handlers are gone, so a signal in between still finds a valid object.
    g_reports = nullptr;
    g_world = nullptr;
}

void BugReports::OnSignal(int sig) {
    if (g_inHandler) return;  // the handler is already reset to the default: that comes next
    g_inHandler = 1;
    // First what is safe in a signal handler: the folder, a note, a line on standard error.
    ::mkdir(g_reportsDir, 0700);
    ::mkdir(g_signalDir, 0700);
    SafeText note;
    note.Add("fatal signal ");
    note.Add(static_cast<uint64_t>(sig));
    note.Add(" (");
    note.Add(SignalName(sig));
    note.Add(")\nseed ");
    note.Add(g_seed);
    note.Add("\nframe ");
    note.Add(g_world ? static_cast<uint64_t>(g_world->time().frameCount) : 0);
    note.Add("\n");
    SafeText path;
    path.Add(g_signalDir);
    path.Add("/what.txt");
    path.buf[path.n] = 0;
    const int fd = ::open(path.buf, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        SafeWriteAll(fd, note.buf, note.n);
        ::close(fd);
    }
    SafeText line;
    line.Add("mechline: fatal signal ");
    line.Add(SignalName(sig));
    line.Add(": a bug report is in ");
    line.Add(g_signalDir);
    line.Add("\n");
    SafeWriteAll(STDERR_FILENO, line.buf, line.n);

    // Then, as a best effort, the input and the state with the ordinary code. Should that hang
    // (the signal came from inside a lock it needs), the alarm ends the process.
    ::alarm(kBestEffortSeconds);
    if (g_reports && g_world) {
        // The ordinary code allocates and may throw. No exception may leave a signal handler, so
        // all are swallowed and the raise() below still happens.
        try {
            BugReports& r = *g_reports;
            const host::Time& time = r.world_.time();
            std::string error;
            WriteText(
                fs::path(g_signalDir) / "input.json",
                Timeline(r.recorder_, r.run_, time.unscaledTime - kWindow, r.world_.framesAsked()).dump(1),
                error);
            WriteText(fs::path(g_signalDir) / "state.json", host::StateDump::Text(r.world_, r.assets_),
                      error);
        } catch (...) {
        }
    }
    // The default course: the handler was reset on entry, and the signal comes again on return
    // (a fault re-executes; a sent or raised signal is raised once more here).
    ::raise(sig);
}
#endif

}  // namespace app
