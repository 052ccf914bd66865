/*
 * Builds the private disk tree that the fuzz targets work in and can strip the copied level
 * templates of objects that only decorate. The first call to Get runs the constructor, which
 * copies the assets, thins them if asked, makes the other two directories, points the environment
 * at the copy and registers the components. Thinning reads all the JSON before it changes a file,
 * since an object may be named from anywhere. After that, Write and Clear serve single inputs, and
 * InWork moves the process into the working directory and back.
 */
#include "fuzz/Sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "app/Registration.h"
#include "host/core/Log.h"
#include "host/storage/TextResources.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
using OrderedJson = nlohmann::ordered_json;

// Components that only show, collide or emit: an object with nothing else is scenery.
bool IsSceneryComponent(const OrderedJson& c) {
    // Anything malformed counts as not scenery, so its object stays. The contains test has to come
    // first: a const operator[] on a missing key is undefined.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return false;
    const std::string& type = c["type"].get_ref<const std::string&>();
    for (const char* s :
         {"MeshFilter", "MeshRenderer", "BoxCollider", "SphereCollider", "CapsuleCollider", "ParticleSystem"})
        if (type == s) return true;
    return false;
}

// Every name a file may use to find an object: the parts of its strings between '/' and '#'
// (object names themselves excepted).
void CollectMentions(const OrderedJson& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // An object's own name must not count as a mention, or every named object would keep
        // itself.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name") CollectMentions(it.value(), out);
    } else if (j.is_array()) {
        for (const OrderedJson& e : j) CollectMentions(e, out);
    } else if (j.is_string()) {
        // "templates/levels/A#Door" yields "templates", "levels", "A" and "Door".
        std::string part;
        for (char ch : j.get_ref<const std::string&>()) {
            if (ch == '/' || ch == '#') {
                out.insert(part);
                part.clear();
            } else {
                part += ch;
            }
        }
        // The last part has no separator after it; a string without separators goes in whole here.
        out.insert(part);
    }
}

// Drops the scenery under `o`; true when `o` itself is scenery.
bool DropScenery(OrderedJson& o, const std::set<std::string>& mentioned) {
    if (!o.is_object()) return false;
    // Children are judged before their parent, so a group that loses all of them can then be
    // dropped as well.
    if (auto children = o.find("children"); children != o.end() && children->is_array()) {
        OrderedJson kept = OrderedJson::array();
        // The call has already trimmed c in place, so what moves into kept is the reduced child.
        for (OrderedJson& c : *children)
            if (!DropScenery(c, mentioned)) kept.push_back(std::move(c));
        // An emptied list must go entirely, because the mere presence of "children" keeps the
        // object below.
        if (kept.empty())
            o.erase("children");
        else
            *children = std::move(kept);
    }
    // At this point "children" is left only if a child survived or the value was no array.
    if (o.contains("children") || o.contains("id") || o.contains("template")) return false;
    auto name = o.find("name");
    if (name == o.end() || !name->is_string() || mentioned.count(name->get<std::string>())) return false;
    // An object with no "components" at all passes too: a bare, unmentioned node is dropped.
    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) return false;
        for (const OrderedJson& c : *comps)
            if (!IsSceneryComponent(c)) return false;
    }
    return true;
}

// A file that cannot be opened gives empty text, which the JSON parser then rejects.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Works in two passes: a level's object may be mentioned by a file visited after it, so no file is
// trimmed until all mentions are in.
void DropLevelScenery(const fs::path& assets) {
    std::map<fs::path, OrderedJson> files;
    std::set<std::string> mentioned;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // With exceptions off, bad JSON comes back as a discarded value. Such a file adds no
        // mentions and is left as it is.
        OrderedJson doc = OrderedJson::parse(ReadText(entry.path()), nullptr, false);
        if (doc.is_discarded()) continue;
        CollectMentions(doc, mentioned);
        files.emplace(entry.path(), std::move(doc));
    }
    // The closing slash keeps a sibling folder such as "levels2" from matching the prefix test
    // below.
    const std::string levels = (assets / "templates" / "levels").string() + "/";
    for (auto& [file, doc] : files) {
        if (file.string().rfind(levels, 0) != 0 || !doc.is_object()) continue;
        DropScenery(doc, mentioned);  // the root stays, whatever it is
        std::ofstream(file, std::ios::binary | std::ios::trunc) << doc.dump();
    }
}
}  // namespace

Sandbox& Sandbox::Get(Content content) {
    static Sandbox sandbox(content);
    return sandbox;
}

Sandbox::Sandbox(Content content) {
    const fs::path source = host::TextResources::AssetsDir();
    std::string pattern = (fs::temp_directory_path() / "mechline-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so each process gets its own folder.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mechline fuzz: cannot make a temporary directory");
        std::abort();
    }
    root_ = pattern;
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    work_ = root_ / "work";
    std::error_code ec;
    fs::copy(source, assets_, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "mechline fuzz: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
        std::abort();
    }
    // Works on the copy, never on the source folder.
    if (content == Content::BareLevels) DropLevelScenery(assets_);
    fs::create_directories(data_);
    fs::create_directories(work_);
    ::setenv("MECHLINE_ASSETS", assets_.c_str(), 1);
    ::setenv("MECHLINE_DATA_DIR", data_.c_str(), 1);
    ::unsetenv("MECHLINE_LOG");
    host::Log::SetSink([](host::LogType, std::string_view) {});
    app::RegisterAllComponents();
}

// Runs at normal exit; after an abort the folder stays on disk. The error code keeps the
// destructor from throwing.
Sandbox::~Sandbox() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void Sandbox::Write(const fs::path& file, const uint8_t* bytes, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Catches a failed open as well as a failed write, so no input runs against an older file.
    if (!out) {
        std::fprintf(stderr, "mechline fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

void Sandbox::Clear(const fs::path& dir) {
    std::error_code ec;
    // A missing directory sets ec and ends the loop at once. Removal has its own error code, so
    // one stubborn entry does not stop the rest.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rm;
        fs::remove_all(it->path(), rm);
    }
}

Sandbox::InWork::InWork() : previous_(fs::current_path()) {
    fs::current_path(Get().work());
}

Sandbox::InWork::~InWork() {
    std::error_code ec;
    // Leave the directory first, then empty it.
    fs::current_path(previous_, ec);
    Clear(Get().work());
}

}  // namespace fuzz
