/*
 * Checks JsonText, which parses JSON under a nesting limit and makes short excerpts, and TextFile,
 * which reads files up to a size cap. ParseError turns a refusal into its message so that tests
 * can compare strings, and accepted texts are compared with what nlohmann's own parser builds. The
 * file tests work on real files, a directory, a device and a named pipe in the system's temporary
 * directory or /dev.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "host/core/JsonText.h"
#include "host/core/TextFile.h"

using namespace host;

namespace {
// Nested(2) gives "[[1]]": depth counts the brackets, not the inner value.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string ParseError(const std::string& text, int maxDepth) {
    try {
        JsonText::Parse(text, maxDepth);
    } catch (const JsonTextError& e) {
        return e.what();
    }
    // No error message reads like this, so a text wrongly accepted shows up plainly in the
    // comparison.
    return "(parsed)";
}
}  // namespace

TEST(JsonTextTest, BoundsNestingWhileParsing) {
    // The limit is inclusive: four levels pass at a limit of 4, and the fifth is refused below.
    EXPECT_EQ(JsonText::Parse(Nested(4), 4), Json::parse(Nested(4)));
    // Objects and arrays count alike: two objects and one array make three levels.
    EXPECT_EQ(JsonText::Parse("{\"a\": {\"b\": [1]}}", 3)["a"]["b"][0], 1);
    EXPECT_EQ(ParseError(Nested(5), 4), "nested deeper than 4 levels");
    // The empty object is the fourth level, so a container counts even with nothing in it.
    EXPECT_EQ(ParseError("{\"a\": {\"b\": [{}]}}", 3), "nested deeper than 3 levels");
    // Deep enough to overflow the stack of anything that recurses over the value.
    EXPECT_EQ(ParseError(Nested(100000), 64), "nested deeper than 64 levels");
    EXPECT_NE(ParseError("[1,", 8).find("not JSON"), std::string::npos);
}

TEST(JsonTextTest, RefusesAKeyGivenTwiceInOneObject) {
    // The repeated key is not next to its first use, and in the case below even an equal value
    // does not excuse it.
    EXPECT_EQ(ParseError(R"({"a": 1, "b": 2, "a": 3})", 8), R"(the key "a" appears twice in one object)");
    EXPECT_EQ(ParseError(R"([{"a": {"x": 1, "x": 1}}])", 8), R"(the key "x" appears twice in one object)");
    // The same key in different objects, or again after an object closed, is fine.
    Json ok = JsonText::Parse(R"({"a": {"a": 1}, "b": [{"a": 2}, {"a": 3}], "c": {"b": 1}})", 8);
    EXPECT_EQ(ok["b"][1]["a"], 3);
    EXPECT_EQ(ok.size(), 3u);
}

TEST(JsonTextTest, BuildsTheSameValueAsTheLibrary) {
    std::string wide = "{";
    // Keys run downwards while values run upwards: the text starts with "k2999": [0] and ends with
    // "k0": [2999].
    for (int i = 0; i < 3000; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(2999 - i) + "\": [" + std::to_string(i) + "]";
    wide += "}";
    for (const std::string& text :
         {std::string("null"), std::string("-0.5"), std::string("18446744073709551615"), std::string("-3"),
          std::string(R"("a\u00e9")"), std::string("[]"), std::string("{}"),
          std::string(R"([[], {}, [[1], {"a": []}], true])"),
          std::string(
              R"({"z": 1, "a": {"y": [1, {"b": null, "a": "x"}], "x": {}}, "m": [{"q": 2}, {"p": 3}]})"),
          wide}) {
        const Json ours = JsonText::Parse(text, 8);
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours, theirs) << text.substr(0, 80);
        // Members keep the order of the text, and each value its own type.
        EXPECT_EQ(ours.dump(), theirs.dump()) << text.substr(0, 80);
    }
    const Json big = JsonText::Parse(wide, 2);
    ASSERT_EQ(big.size(), 3000u);
    // Sorted by key, k0 would come first; k2999 shows that the order of the text is kept.
    EXPECT_EQ(big.begin().key(), "k2999");
    EXPECT_EQ(big["k0"][0], 2999);
    // nlohmann compares numbers across their types, so equality alone would not show which type
    // was stored. This one is 2^64 - 1, too large for a signed 64-bit integer.
    EXPECT_TRUE(JsonText::Parse("18446744073709551615", 1).is_number_unsigned());
    EXPECT_TRUE(JsonText::Parse("-3", 1).is_number_integer());
}

TEST(JsonTextTest, ExcerptIsShortAndDoesNotRecurse) {
    EXPECT_EQ(JsonText::Excerpt(Json::parse(R"({"a": [1, "x"], "b": null})")), R"({"a":[1,"x"],"b":null})");
    EXPECT_EQ(JsonText::Excerpt(Json::array()), "[]");
    // The limit of 20 includes the dots: one quote, 16 letters and three dots. The closing quote
    // is cut off.
    std::string cut(1, '"');
    cut.append(16, 'z').append("...");
    EXPECT_EQ(JsonText::Excerpt(Json(std::string(100, 'z')), 20), cut);

    Json deep = 1;
    // Moving the value into its new array keeps each step cheap; a copy would walk all the levels
    // built so far.
    for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep)});
    std::string shown = JsonText::Excerpt(deep);
    // 57 brackets and three dots make 60 characters, the length when no limit is passed.
    EXPECT_EQ(shown, std::string(57, '[') + "...");
}

TEST(TextFileTest, ReadsUpToTheCapAndRefusesMore) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("mechline-textfile-" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream, so all the bytes are written out before the first
        // read.
        std::ofstream out(file, std::ios::binary);
        out << std::string(100000, 'x');
    }
    std::string text;
    // A file of exactly the cap's size is still read; one byte less of cap refuses it.
    EXPECT_EQ(TextFile::Read(file, 100000, text), TextFile::Status::Ok);
    EXPECT_EQ(text.size(), 100000u);
    EXPECT_EQ(TextFile::Read(file, 99999, text), TextFile::Status::TooLarge);
    // The refused read must also drop the 100000 characters left from the read before.
    EXPECT_TRUE(text.empty());
    std::filesystem::remove(file);
    EXPECT_EQ(TextFile::Read(file, 100, text), TextFile::Status::Unreadable);
    EXPECT_EQ(TextFile::Read(std::filesystem::temp_directory_path(), 100, text),
              TextFile::Status::Unreadable);
    // A device is no file: refused without reading it.
    EXPECT_EQ(TextFile::Read("/dev/zero", 1u << 20, text), TextFile::Status::NotRegular);
    EXPECT_EQ(TextFile::Describe(TextFile::Status::TooLarge, 1u << 20), "the file is larger than 1 MiB");
}

// A timeline or asset named as a pipe nobody writes to would wait in open() for ever.
TEST(TextFileTest, RefusesANamedPipeWithoutWaitingForAWriter) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "named pipes: the browser build's file systems have none (native only)";
#endif
    std::string dir = (std::filesystem::temp_directory_path() / "mechline-fifo-XXXXXX").string();
    // mkdtemp writes the final name over the X's in dir, so the pipe's path can be built only
    // afterwards.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string fifo = dir + "/input.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Runs on its own thread so that a blocked open cannot hang the test. Without
    // std::launch::async the call might be deferred, and wait_for would then never report it
    // ready.
    auto read = std::async(std::launch::async, [&] {
        std::string text;
        return TextFile::Read(fifo, 1u << 20, text);
    });
    const bool done = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Has to come before the assertion, which leaves the test on failure: the future's destructor
    // waits for its thread, and that thread would still be stuck in open. O_NONBLOCK keeps this
    // open from waiting in turn if no reader is there.
    if (!done) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the stuck reader go
    ASSERT_TRUE(done) << "reading a named pipe blocked";
    EXPECT_EQ(read.get(), TextFile::Status::NotRegular);
    EXPECT_EQ(TextFile::Describe(TextFile::Status::NotRegular, 0),
              "not a regular file (a named pipe or a device)");
    std::filesystem::remove_all(dir);
}
