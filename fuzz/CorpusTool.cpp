// mechline_fuzz_corpus OUTDIR: writes the fuzz targets' seed corpora (OUTDIR/seeds/<target>/)
// and dictionaries (OUTDIR/dict/<target>.dict) from the project's own files: every JSON file of
// the assets and of the tests' data, the JSON and command texts written in the tests' sources,
// settings databases made by the settings store, and the names the program knows (component
// classes and their fields, asset types and paths, console commands, command-line options).
// A scene that names levels (the main scene builds every one of them, most of a second under
// the sanitizers) goes to OUTDIR/slow/scene/, to be replayed as it is; its seed is the same
// scene without the level names, and the levels are fuzzed as data assets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "framework/EntityCodec.h"
#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"
#include "host/core/ComponentType.h"
#include "host/scene/AssetType.h"
#include "host/storage/SettingsStore.h"
#include "shell/CurrencyData.h"
#include "shell/GameData.h"
#include "shell/Level.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Root of the source tree. Paths are made relative to it before they are tested for "assets/",
// "/tests/" or a skipped directory.
const fs::path kSource = MECHLINE_SOURCE_DIR;

// What is gathered for one fuzz target. Seeds may repeat, and main drops the repeats when it
// writes them; words are a set, so the dictionary comes out sorted and without duplicates.
struct Target {
    std::vector<std::string> seeds;
    std::vector<std::string> slow;  // replayed, not mutated
    std::set<std::string> words;
};
// The key is the target's name and also names its seed directory and dictionary file. Indexing
// adds a missing key, so a misspelt name makes a new corpus instead of failing.
std::map<std::string, Target> g_targets;

// Reads in binary mode, because settings databases pass through here as well as text. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Seed(const std::string& target, std::string text) {
    g_targets[target].seeds.push_back(std::move(text));
}

void Word(const std::string& target, const std::string& word) {
    // Empty words and words over 64 bytes are dropped without a message.
    if (!word.empty() && word.size() <= 64) g_targets[target].words.insert(word);
}

// A JSON word: the string with its quotes, as it appears in a file.
void JsonWord(const std::string& target, const std::string& word) {
    // 62 leaves room for the two quotes within Word's limit of 64. Escapes can still push a word
    // over: 62 characters with one quote among them become 65, and Word drops that.
    if (!word.empty() && word.size() <= 62) Word(target, json(word).dump());
}

// Every key and short string value of a document.
void CollectWords(const std::string& target, const json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            JsonWord(target, it.key());
            CollectWords(target, it.value());
        }
    } else if (j.is_array()) {
        // Arrays add no words themselves, but their elements do. Numbers, booleans and null match
        // no branch and end the recursion.
        for (const json& e : j) CollectWords(target, e);
    } else if (j.is_string()) {
        JsonWord(target, j.get<std::string>());
    }
}

// Follows each table's base chain, so a field inherited by a record class counts too.
bool IsRecordField(const std::string& key) {
    for (const host::FieldTable* table :
         {&Vantoro::Entities::GameData::Fields(), &Vantoro::Entities::CurrencyData::Fields()})
        for (const host::FieldTable* t = table; t; t = t->base)
            for (const host::Field& f : t->fields)
                if (f.name == key) return true;
    return false;
}

// Which reader a JSON text is for, by its shape; empty when none.
std::string Classify(const json& j) {
    if (j.is_array()) {
        // An empty array has no element to judge by and is taken as a timeline; otherwise a single
        // element without "t" rules the array out.
        if (j.empty()) return "timeline";
        for (const json& e : j)
            if (!e.is_object() || !e.contains("t")) return "";
        return "timeline";
    }
    if (!j.is_object()) return "";
    // The order of these tests decides between overlapping shapes: an object with both "name" and
    // "objects" is a scene, because "name" alone is tested later and means a template. Record
    // fields come last, as the weakest sign.
    if (j.contains("objects") || j.contains("scene")) return "scene";
    if (j.contains("asset")) return "asset";
    if (j.contains("TargetFrameRate")) return "config";
    if (j.contains("components") || j.contains("template") || j.contains("name")) return "template";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (IsRecordField(it.key())) return "record";
    return "";
}

// The asset paths of the levels ("levels/Level_01.json" and "levels/Level_01").
const std::set<std::string>& LevelPaths() {
    // Built on the first call and kept, because DropLevelNames asks for it at each string it meets
    // and the build parses every JSON file of the assets.
    static const std::set<std::string> paths = [] {
        std::set<std::string> out;
        const host::AssetType* level = host::AssetRegistry::Find(typeid(Vantoro::Helpers::Level));
        const fs::path assets = kSource / "assets";
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // With exceptions turned off, a malformed file gives a discarded value, which is not
            // an object, so the next check skips it.
            json j = json::parse(ReadFile(entry.path()), nullptr, false);
            if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) continue;
            const host::AssetType* type = host::AssetRegistry::Find(j["asset"].get<std::string>());
            // IsA also admits asset types derived from the level type. If the level type is not
            // registered, nothing passes and the set stays empty.
            if (!level || !type || !type->IsA(*level)) continue;
            std::string rel = fs::relative(entry.path(), assets).generic_string();
            out.insert(rel);
            // Cuts the five characters of ".json": "levels/Level_01.json" has 20, which leaves the
            // 15 of "levels/Level_01". References may use either form, so both are stored.
            out.insert(rel.substr(0, rel.size() - 5));
        }
        return out;
    }();
    return paths;
}

// `j` without the level names in it: gone from lists, null where a field held one. True when
// there were any.
bool DropLevelNames(nlohmann::ordered_json& j) {
    bool dropped = false;
    if (j.is_array()) {
        // The list is rebuilt from the elements that stay, so nothing is erased while it is being
        // walked. For example, ["levels/Level_01", 5] becomes [5].
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (nlohmann::ordered_json& e : j) {
            if (e.is_string() && LevelPaths().count(e.get<std::string>())) {
                dropped = true;
                continue;
            }
            // The operator |= evaluates its right side even when dropped is already true, so the
            // walk goes on through the whole document after the first level name.
            dropped |= DropLevelNames(e);
            kept.push_back(std::move(e));
        }
        j = std::move(kept);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it->is_string() && LevelPaths().count(it->get<std::string>())) {
                *it = nullptr;
                dropped = true;
            } else {
                dropped |= DropLevelNames(*it);
            }
        }
    }
    return dropped;
}

// Files one JSON text under the target its shape points to; text that does not parse or fits no
// reader is ignored. It is parsed twice: j serves for classification and words, while bare keeps
// the keys in their written order, so a stripped scene still reads like its source.
void AddJsonText(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return;
    const std::string target = Classify(j);
    if (target.empty()) return;
    nlohmann::ordered_json bare = nlohmann::ordered_json::parse(text, nullptr, false);
    if (target == "scene" && DropLevelNames(bare)) {
        g_targets[target].slow.push_back(text);
        Seed(target, bare.dump(1));
    } else {
        Seed(target, text);
    }
    // Words come from the unstripped document, so level names reach the scene dictionary even when
    // the seed has lost them.
    CollectWords(target, j);
    // A command inside a timeline is also a console line, so it seeds that target as well.
    if (target == "timeline")
        for (const json& e : j)
            if (auto c = e.find("command"); c != e.end() && c->is_string())
                Seed("console", c->get<std::string>());
}

// The string literals of a C++ source: raw strings and ordinary ones (simple escapes undone).
std::vector<std::string> StringLiterals(const std::string& src) {
    // One pass over the text, where the order of the checks matters: line comments and character
    // literals go first so that a quote inside them does not open a string, and raw strings go
    // before ordinary ones because their opening contains a quote too.
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            // Stops on the newline itself; the loop's own increment then steps past it.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (src[i] == '\'') {  // a character literal such as '"'
            size_t end = src.find('\'', i + 1 + (i + 1 < src.size() && src[i + 1] == '\\'));
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (src.compare(i, 2, "R\"") == 0) {
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // The closing mark repeats the delimiter: for R"x(a"b)x" it is )x", so the quote
            // inside the text does not end the literal.
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t end = src.find(close, open + 1);
            if (end == std::string::npos) break;
            out.push_back(src.substr(open + 1, end - open - 1));
            // Leaves i on the closing quote, since the loop adds one more.
            i = end + close.size() - 1;
            continue;
        }
        if (src[i] != '"') continue;
        std::string s;
        size_t j = i + 1;
        // The end of the line also ends the literal, so a stray quote cannot swallow the rest of
        // the source.
        for (; j < src.size() && src[j] != '"' && src[j] != '\n'; ++j) {
            if (src[j] == '\\' && j + 1 < src.size()) {
                char c = src[++j];
                // Other escapes give the character after the backslash, which is right for an
                // escaped quote or backslash.
                s += c == 'n' ? '\n' : c == 't' ? '\t' : c == '0' ? '\0' : c;
            } else {
                s += src[j];
            }
        }
        out.push_back(s);
        i = j;
    }
    return out;
}

// Compares whole path components: build/x.json is skipped, builder/x.json is not.
bool Skipped(const fs::path& p) {
    for (const auto& part : p)
        if (part == "build" || part == ".git") return true;
    return false;
}

// Calls f for each regular file below dir. The iterator reports its errors through ec, so a
// directory that cannot be read ends the walk without an exception from the iterator.
void ForEachFile(const fs::path& dir, const std::function<void(const fs::path&)>& f) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Skipped(fs::relative(it->path(), kSource))) {
            // Keeps the walk out of a skipped directory; its files would be rejected one by one
            // anyway, but only after visiting them all.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) f(it->path());
    }
}

std::vector<std::string> ConsoleCommands(fuzz::GameWorld& game) {
    // The help text lists them: "commands: get PATH.Component.field | set ... | help".
    std::string help = game.console.Execute("help").output;
    // Without a colon, find returns npos, and npos + 1 wraps to 0, so the whole text is used.
    // Otherwise " get PATH.Component.field | set ... | help" is split at the bars, and the first
    // word of each part gives get, set and help.
    help = help.substr(help.find(':') + 1);
    std::vector<std::string> out;
    std::istringstream parts(help);
    for (std::string part; std::getline(parts, part, '|');) {
        std::istringstream words(part);
        std::string word;
        if (words >> word) out.push_back(word);
    }
    return out;
}

// Adds what comes from the running program rather than from files: registered names, console
// objects, records, databases and options. JSON targets get each word in quotes through JsonWord,
// while the console gets it bare through Word.
void ProgramNames() {
    // Components and their fields, for every file the loader reads.
    for (const host::ComponentType* type : host::ComponentRegistry::All()) {
        for (const char* t : {"scene", "template"}) JsonWord(t, type->name);
        Word("console", type->name);
        for (const host::FieldTable* table = type->fields; table; table = table->base)
            for (const host::Field& f : table->fields) {
                for (const char* t : {"scene", "template"}) JsonWord(t, std::string(f.name));
                Word("console", type->name + "." + std::string(f.name));
            }
    }
    for (const host::AssetType* type : host::AssetRegistry::All()) {
        JsonWord("asset", type->name);
        for (const host::Field& f : type->fields->fields) JsonWord("asset", std::string(f.name));
    }
    // Asset paths, as references name them.
    const fs::path assets = kSource / "assets";
    ForEachFile(assets, [&](const fs::path& file) {
        std::string rel = fs::relative(file, assets).generic_string();
        for (const char* t : {"scene", "template", "asset"}) JsonWord(t, rel);
        Word("console", rel);
        if (file.extension() == ".json") {
            // As in LevelPaths, the path without ".json" is a second way to name the same asset.
            rel.resize(rel.size() - 5);
            for (const char* t : {"scene", "template", "asset"}) JsonWord(t, rel);
        }
    });
    for (const char* key :
         {"name", "id", "tag", "layer", "active", "dontDestroyOnLoad", "transform", "components", "children",
          "template", "position", "rotation", "scale", "type", "enabled", "fields"})
        for (const char* t : {"scene", "template"}) JsonWord(t, key);
    for (const char* key : {"scene", "objects"}) JsonWord("scene", key);
    for (const char* key : {"asset", "fields"}) JsonWord("asset", key);
    for (const char* key : {"t", "pointer", "x", "y", "key", "name", "command", "down", "up", "move"})
        JsonWord("timeline", key);

    // The console: its commands, and the objects of the scene it runs against.
    fuzz::GameWorld game;
    // The same scene as in the console fuzz target, so the object paths collected below exist when
    // that target replays them.
    game.assets.LoadScene(std::filesystem::path(MECHLINE_SOURCE_DIR) / "fuzz" / "ConsoleScene.json");
    for (const std::string& cmd : ConsoleCommands(game)) {
        Word("console", cmd);
        JsonWord("timeline", cmd);
    }
    game.world.VisitObjects(true, [](host::GameObject& o) {
        Word("console", o.Path());
        return true;
    });
    for (const char* w : {";", "\"", "[", "]", "{", "}", "null", "true", "false", "1e39", "-0", "nan"})
        Word("console", w);

    // Records: their fields and their texts as the codec writes them.
    using Vantoro::ManagerFramework::EntityCodec;
    auto game_data = Vantoro::Entities::GameData::New();
    auto gold = Vantoro::Entities::CurrencyData::New();
    // Each record is written twice, first as newly made and then with changed values, among them a
    // filled list and a negative amount.
    Seed("record", EntityCodec::Write(Vantoro::Entities::GameData::Fields(), game_data.get()));
    Seed("record", EntityCodec::Write(Vantoro::Entities::CurrencyData::Fields(), gold.get()));
    game_data->Level = 7;
    game_data->LastLevels = {"Level_01", "Random_A"};
    gold->Gold = -25;
    Seed("record", EntityCodec::Write(Vantoro::Entities::GameData::Fields(), game_data.get()));
    Seed("record", EntityCodec::Write(Vantoro::Entities::CurrencyData::Fields(), gold.get()));
    for (const host::FieldTable* table :
         {&Vantoro::Entities::GameData::Fields(), &Vantoro::Entities::CurrencyData::Fields()})
        for (const host::FieldTable* t = table; t; t = t->base)
            for (const host::Field& f : t->fields) JsonWord("record", std::string(f.name));

    // Settings databases as the store writes them; the game's records in one.
    const fs::path db = fuzz::Sandbox::Get().data() / "seed.db";
    // Variant 0 is a database with no settings written, variant 1 one that holds both records and
    // a plain value.
    for (int variant = 0; variant < 2; ++variant) {
        {
            // The store lives in an inner block, so it is gone before its file is read and
            // removed.
            host::SettingsStore store;
            store.Open(db);
            if (variant == 1) {
                game_data->Register();
                gold->Register();
                store.Set(game_data->Key(), game_data->ToJson());
                store.Set(gold->Key(), gold->ToJson());
                store.Set("Volume", "0.5");
            }
        }
        Seed("settings", ReadFile(db));
        // Both variants use the same path; without the removal the second would open the first
        // one's database.
        fs::remove(db);
    }
    // A zero-length file is a case of its own for the settings reader.
    Seed("settings", "");
    Word("settings", game_data->Key());
    Word("settings", gold->Key());
    for (const char* w : {"SQLite format 3", "settings", "key", "value", "CREATE TABLE", "PRIMARY KEY"})
        Word("settings", w);

    // The command line: each option alone and with a value.
    std::istringstream usage(app::CommandLine::Usage());
    for (std::string w; usage >> w;) {
        if (w.rfind("--", 0) != 0) continue;
        // Usage text may set a comma right after an option: "--frames," becomes "--frames".
        if (w.back() == ',') w.pop_back();
        Word("command_line", w);
        Seed("command_line", w);
        // The command line target splits its input at NUL bytes, so "--frames", NUL, "1" arrives
        // as two arguments.
        Seed("command_line", w + std::string(1, '\0') + "1");
    }
    std::string run;
    // Each of the seven arguments ends in a NUL, the last included, so the target's reader has no
    // unfinished argument left at the end.
    for (const char* a : {"--headless", "--frames", "3", "--seed", "7", "--exec", "quit"})
        run += a + std::string(1, '\0');
    Seed("command_line", run);
    JsonWord("config", "TargetFrameRate");
}

void ProjectFiles() {
    // JSON files of the assets and of the tests' data, by their shape.
    ForEachFile(kSource, [](const fs::path& file) {
        const std::string rel = fs::relative(file, kSource).generic_string();
        // The slashes on both sides mean that tests must be a directory below another one, as in
        // framework/tests/.
        const bool data = rel.rfind("assets/", 0) == 0 || rel.find("/tests/") != std::string::npos;
        if (data && file.extension() == ".json") AddJsonText(ReadFile(file));
        if (rel.find("/tests/") != std::string::npos &&
            (file.extension() == ".cpp" || file.extension() == ".h")) {
            // Every literal is offered; AddJsonText sorts out the ones that are not JSON of a
            // known shape.
            for (const std::string& s : StringLiterals(ReadFile(file))) AddJsonText(s);
        }
    });
    // Console lines written in the tests: literals that start with a console command.
    fuzz::GameWorld game;
    // Taken from the live help text, so a command added there is picked up here without a second
    // list to maintain.
    const std::vector<std::string> commands = ConsoleCommands(game);
    ForEachFile(kSource, [&](const fs::path& file) {
        const std::string rel = fs::relative(file, kSource).generic_string();
        if (rel.find("/tests/") == std::string::npos || file.extension() != ".cpp") return;
        for (const std::string& s : StringLiterals(ReadFile(file))) {
            std::istringstream words(s);
            std::string first;
            if (!(words >> first)) continue;
            for (const std::string& c : commands)
                if (first == c) Seed("console", s);
        }
    });
}

// Makes a word fit between the quotes of a dictionary line: a quote or backslash gets a backslash,
// and bytes outside printable ASCII become hex, so a newline turns into \x0A.
std::string DictEscape(const std::string& w) {
    std::string out;
    // The bytes are read as unsigned, because a negative char would print as more than two hex
    // digits and overrun the escape.
    for (unsigned char c : w) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mechline_fuzz_corpus OUTDIR\n");
        return 2;
    }
    // Made absolute at the start, so a later change of working directory could not redirect the
    // output.
    const fs::path out = fs::absolute(argv[1]);
    fuzz::Sandbox::Get();
    // Touching each name creates its entry, so a target for which nothing is found still gets a
    // directory and a dictionary.
    for (const char* t : {"scene", "template", "asset", "timeline", "console", "record", "settings", "config",
                          "command_line"})
        g_targets[t];
    ProjectFiles();
    ProgramNames();

    // Old seeds are cleared because the files are only numbered: a shorter run would otherwise
    // leave the tail of a longer one behind. Dictionaries have fixed names and are simply
    // overwritten.
    fs::remove_all(out / "seeds");
    fs::remove_all(out / "slow");
    fs::create_directories(out / "dict");
    for (auto& [name, target] : g_targets) {
        const auto write = [](const fs::path& dir, const std::vector<std::string>& texts) {
            fs::create_directories(dir);
            std::set<std::string> seen;
            int n = 0;
            for (const std::string& s : texts) {
                // Repeats are skipped before the number is taken, so numbering has no gaps: A, B,
                // A, C gives seed-000 to seed-002.
                if (!seen.insert(s).second) continue;
                char file[32];
                std::snprintf(file, sizeof file, "seed-%03d", n++);
                std::ofstream(dir / file, std::ios::binary) << s;
            }
            return n;
        };
        // The count returned is of the files written, so the summary shows distinct seeds and not
        // all those collected.
        const int n = write(out / "seeds" / name, target.seeds);
        if (!target.slow.empty()) write(out / "slow" / name, target.slow);
        std::ofstream dict(out / "dict" / (name + ".dict"), std::ios::binary);
        dict << "# " << name << ": generated by mechline_fuzz_corpus\n";
        for (const std::string& w : target.words) dict << '"' << DictEscape(w) << "\"\n";
        std::printf("%-13s %4d seeds %5zu words %3zu slow\n", name.c_str(), n, target.words.size(),
                    target.slow.size());
    }
    return 0;
}
