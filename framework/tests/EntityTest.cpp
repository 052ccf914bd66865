/*
 * Checks how entity records are identified, registered, saved as JSON and loaded again. A record
 * made by New() has no identifier until Register accepts one; its key then joins class name and
 * identifier, and Save and Load use that key in the shared settings store. Most of the weight lies
 * on loading: damaged text must not throw, must leave unreadable fields as they were and must
 * leave the stored text alone. The last test passes records to and from a separate tool process
 * through the same database file.
 */
#include "framework/Entity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/tests/FrameworkTestSupport.h"
#include "framework/tests/helpers/TestRecords.h"
#include "host/core/Log.h"
#include "host/storage/SettingsStore.h"

namespace {

using namespace Vantoro::ManagerFramework;
using fwtest::GoldRecord;
using fwtest::ProgressRecord;
using Strings = std::vector<std::string>;

// Each test gets its own data directory and a fresh settings.db.
class Records : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // against a store that did not open.
    void SetUp() override { ASSERT_TRUE(host::SettingsStore::OpenShared(dir.path() / "settings.db")); }
    // TearDown runs before the fixture's members are destroyed, so the store is closed before dir
    // removes the directory holding its file.
    void TearDown() override { host::SettingsStore::Shared().Close(); }
    host::SettingsStore& store() { return host::SettingsStore::Shared(); }
    fwtest::TempDataDir dir;
};

TEST(EntityId, FourToThirtyTwoLettersOrDigits) {
    struct Case {
        std::string id;
        bool valid;
    };
    // The lengths sit on both sides of the limits: 4 and 32 pass, 3 and 33 fail. "abcd\n" catches
    // a pattern whose end anchor tolerates a final newline. The accented letter is two bytes
    // outside ASCII; its literal is split because "\xa9" followed by "fa" would be read as one
    // longer hex escape.
    const Case cases[] = {
        {"default", true},
        {"DEFAULT", true},
        {"abcd", true},
        {"Slot2024", true},
        {std::string(32, 'a'), true},
        {"abc", false},
        {std::string(33, 'a'), false},
        {"", false},
        {"ab-cd", false},
        {"ab cd", false},
        {"abcd\n", false},
        {"d\xc3\xa9"
         "faut",
         false},
        {"slot_1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressRecord::IsValidId(c.id), c.valid) << "'" << c.id << "'";
}

TEST_F(Records, RegisterOncePerIdentifier) {
    auto first = ProgressRecord::New();
    auto second = ProgressRecord::New();
    EXPECT_TRUE(first->Id().empty());
    // A refused identifier leaves the record unregistered, so it can still be registered on a
    // later attempt.
    EXPECT_FALSE(first->Register("abc"));
    EXPECT_TRUE(first->Id().empty());
    EXPECT_TRUE(first->Register());
    EXPECT_EQ(first->Id(), "default");
    EXPECT_FALSE(first->Register("other1")) << "a record registers once";
    // The identifier is held by first. The refusal leaves second free to take "slot2" below,
    // whereas first, already registered, could not take another.
    EXPECT_FALSE(second->Register("default"));
    EXPECT_EQ(ProgressRecord::Get(), first.get());
    EXPECT_TRUE(second->Register("slot2"));
    EXPECT_EQ(ProgressRecord::Get("slot2"), second.get());
    EXPECT_EQ(ProgressRecord::Get("nothing"), nullptr);
    EXPECT_EQ(ProgressRecord::Ids(), (Strings{"default", "slot2"}));

    second.reset();  // a record that goes leaves the registry
    EXPECT_EQ(ProgressRecord::Get("slot2"), nullptr);
    EXPECT_EQ(ProgressRecord::Ids(), (Strings{"default"}));
}

TEST_F(Records, ClassesMayShareAnIdentifier) {
    auto progress = ProgressRecord::New();
    auto gold = GoldRecord::New();
    ASSERT_TRUE(progress->Register());
    ASSERT_TRUE(gold->Register());
    // The class name is part of the key, so two records that are both "default" write to separate
    // entries instead of overwriting each other.
    EXPECT_EQ(progress->Key(), "__ENTITY(ProgressRecord)#default");
    EXPECT_EQ(gold->Key(), "__ENTITY(GoldRecord)#default");
    progress->Save();
    gold->Gold = 250;
    gold->Save();
    EXPECT_EQ(store().GetString("__ENTITY(GoldRecord)#default"), R"({"Gold":250})");
    EXPECT_EQ(store().GetString("__ENTITY(ProgressRecord)#default"),
              R"({"Level":1,"LastLevels":[],"Name":"player","Sound":true})");
}

TEST_F(Records, CompactJsonInDeclaredOrder) {
    auto r = ProgressRecord::New();
    ASSERT_TRUE(r->Register("order"));
    r->Level = 3;
    r->LastLevels = {"Level 2", "Level 3"};
    // Covers the characters JSON must escape. The real line break here becomes a backslash and an
    // n in the stored text, which the raw string below spells out literally.
    r->Name = "quote \" and \\ and\nline";
    r->Sound = false;
    r->Save();
    EXPECT_EQ(
        store().GetString("__ENTITY(ProgressRecord)#order"),
        R"({"Level":3,"LastLevels":["Level 2","Level 3"],"Name":"quote \" and \\ and\nline","Sound":false})");
}

TEST_F(Records, SaveAndLoadOfAnUnregisteredRecordDoNothing) {
    auto r = ProgressRecord::New();
    r->Level = 5;
    r->Save();
    EXPECT_TRUE(store().Keys().empty());
    // Plants text under the key form with nothing after the #, the one a record without an
    // identifier would build. Level staying 5 shows that Load stops before looking there.
    store().Set("__ENTITY(ProgressRecord)#", R"({"Level":9})");
    r->Load();
    EXPECT_EQ(r->Level, 5);
}

TEST_F(Records, LoadKeepsFieldsTheTextLacks) {
    auto r = ProgressRecord::New();
    ASSERT_TRUE(r->Register("partial"));
    r->LastLevels = {"kept"};
    // The text has no LastLevels, so the list set above must survive, while Level is replaced by
    // 4.
    store().Set("__ENTITY(ProgressRecord)#partial", R"({"Level":4})");
    r->Load();
    EXPECT_EQ(r->Level, 4);
    EXPECT_EQ(r->LastLevels, (Strings{"kept"}));

    auto fresh = ProgressRecord::New();  // nothing stored: stays as constructed
    ASSERT_TRUE(fresh->Register("absent"));
    fresh->Load();
    EXPECT_EQ(fresh->Level, 1);
}

TEST_F(Records, ABrokenStoredTextLosesNothing) {
    // The fields from level to sound are the values expected after the load, and warns tells
    // whether a warning must appear.
    struct Case {
        const char* name;
        std::string text;
        int32_t level;
        Strings lastLevels;
        std::string playerName;
        bool sound;
        bool warns;
    };
    // 200000 characters of nested lists, far deeper than a record needs. Loading must give up with
    // a warning instead of recursing through them: Level 6, read before them, stays, and Sound
    // after them is not reached.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Before each load the record holds Level 9, ["keep"], "keep", false.
    const Case cases[] = {
        {"wrong type", R"({"Level":"three","LastLevels":["x"]})", 9, {"x"}, "keep", false, true},
        {"cut after a member", R"({"Level":5,"LastLe)", 5, {"keep"}, "keep", false, true},
        {"cut inside a list", R"({"Level":5,"LastLevels":["a","b")", 5, {"keep"}, "keep", false, true},
        {"cut inside a string", R"({"Name":"ne)", 9, {"keep"}, "keep", false, true},
        {"not JSON", "not json at all", 9, {"keep"}, "keep", false, true},
        {"a list", "[1,2,3]", 9, {"keep"}, "keep", false, true},
        {"a number", "42", 9, {"keep"}, "keep", false, true},
        {"trailing text", R"({"Level":5}})", 5, {"keep"}, "keep", false, true},
        {"out of range", R"({"Level":99999999999})", 9, {"keep"}, "keep", false, true},
        {"fraction", R"({"Level":2.5})", 9, {"keep"}, "keep", false, true},
        {"list of numbers", R"({"LastLevels":[1,2],"Sound":true})", 9, {"keep"}, "keep", true, true},
        {"nulls and mixups", R"({"Level":null,"Name":5,"Sound":"yes"})", 9, {"keep"}, "keep", false, true},
        {"binary bytes", std::string("\xff\xfe\x00\x01", 4), 9, {"keep"}, "keep", false, true},
        {"lone surrogate", R"({"Name":"\ud800"})", 9, {"keep"}, "keep", false, true},
        {"unknown member", R"({"Extra":{"a":[1]},"Level":4})", 4, {"keep"}, "keep", false, false},
        {"nested deeper than a record",
         R"({"Level":6,"LastLevels":)" + deep + R"(,"Sound":true})",
         6,
         {"keep"},
         "keep",
         false,
         true},
        {"integral float", R"({"Level":2.0,"Name":"ok"})", 2, {"keep"}, "ok", false, false},
    };
    auto r = ProgressRecord::New();
    ASSERT_TRUE(r->Register("broken"));
    const std::string key = "__ENTITY(ProgressRecord)#broken";
    // Two kinds of damage show up in the cases. Text that breaks off keeps what was complete:
    // after "Level":5 and a cut list, Level is 5 and the list is still the old one. A member of
    // the wrong type is skipped and reading goes on: a list of numbers leaves LastLevels alone,
    // yet Sound still becomes true.
    for (const Case& c : cases) {
        // One record serves all cases, so it is reset here; otherwise values loaded by one case
        // would leak into the next.
        r->Level = 9;
        r->LastLevels = {"keep"};
        r->Name = "keep";
        r->Sound = false;
        store().Set(key, c.text);
        // Opened anew in each round, so the warnings counted belong to this load alone.
        host::LogCapture console;
        EXPECT_NO_THROW(r->Load()) << c.name;
        EXPECT_EQ(r->Level, c.level) << c.name;
        EXPECT_EQ(r->LastLevels, c.lastLevels) << c.name;
        EXPECT_EQ(r->Name, c.playerName) << c.name;
        EXPECT_EQ(r->Sound, c.sound) << c.name;
        EXPECT_EQ(console.Count(host::LogType::Warning) > 0, c.warns) << c.name;
        if (c.warns) {
            EXPECT_TRUE(console.Contains(key)) << c.name;
        }
        EXPECT_EQ(store().GetString(key), c.text) << c.name << ": the stored text stays until the next save";
    }
    r->Save();
    // The expected text reflects the final case, the integral float, which left Level 2 and Name
    // "ok". Appending another case to the table changes this result.
    EXPECT_EQ(store().GetString(key), R"({"Level":2,"LastLevels":["keep"],"Name":"ok","Sound":false})");
}

// Its Init refuses, which New() must turn into an exception rather than hand out a half-made
// record.
class Unready : public Entity<Unready> {
protected:
    bool Init() override { return false; }
};

// Names another record class as its T.
class Misnamed : public Entity<ProgressRecord> {
protected:
    bool Init() override { return true; }
};

TEST(EntityConstruction, BrokenClassesFail) {
    try {
        auto r = Unready::New();
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Cannot initialize entity!");
    }
    Misnamed wrong;
    // The wrong template argument goes unnoticed at construction; Register detects it and throws
    // before anything enters the registry. FAIL() returns from the test and does not throw, so the
    // handler cannot swallow it.
    try {
        wrong.Register("misnamed");
        FAIL() << "registered";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Derived class type mismatch! (Parameter 'TEntity')");
    }
    EXPECT_EQ(ProgressRecord::Get("misnamed"), nullptr);
}

// ---------------------------------------------------------------- across processes

std::string RunTool(const std::string& arguments) {
    // The command goes through a shell, so callers must quote arguments that contain spaces.
    const std::string command = std::string(MECHLINE_RECORD_TOOL) + " " + arguments;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "(popen failed)";
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // A nonzero status is added to the returned text, so comparing the output is enough to notice
    // a tool that failed.
    int status = pclose(pipe);
    if (status != 0) out += "(exit " + std::to_string(status) + ")";
    return out;
}

TEST_F(Records, ARecordSavedInOneProcessReadsBackEqualInAnother) {
    const std::string dirArg = "'" + dir.path().string() + "'";
    // Written here, read there.
    {
        // The record lives only in this block. It has to leave the registry before the fresh one
        // below can register as "default" in the same process.
        auto r = ProgressRecord::New();
        ASSERT_TRUE(r->Register());
        r->Level = 7;
        r->LastLevels = {"Level 5", "Level 6"};
        r->Name = "Ada";
        r->Sound = false;
        r->Save();
        EXPECT_EQ(RunTool(dirArg + " read"), r->ToJson() + "\n");
    }
    // Written there, read here by a fresh record.
    ASSERT_EQ(RunTool(dirArg + " write 12 Grace 'Level 10' 'Level 11'"), "");
    // Reopening makes the following load start from the file as the other process left it.
    host::SettingsStore::Shared().Close();
    ASSERT_TRUE(host::SettingsStore::OpenShared(dir.path() / "settings.db"));
    auto fresh = ProgressRecord::New();
    ASSERT_TRUE(fresh->Register());
    fresh->Load();
    EXPECT_EQ(fresh->Level, 12);
    EXPECT_EQ(fresh->Name, "Grace");
    EXPECT_EQ(fresh->LastLevels, (Strings{"Level 10", "Level 11"}));
    // This process had stored Sound as false, and the tool was given no value for it. Finding
    // true, the default, shows that its save replaced the whole entry and did not merge into it.
    EXPECT_TRUE(fresh->Sound) << "the other process saved its own record whole";
}

}  // namespace
