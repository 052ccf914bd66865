#include "framework/EntityCodec.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "host/core/Log.h"

namespace Vantoro::ManagerFramework {

namespace {

using host::Json;

// Records hold plain data; scene references have no meaning between runs.
class NoRefsWriter : public host::FieldWriter {
public:
    // Writing gives null instead of failing, so a reference field does not stop the rest of the
    // record from being saved.
    Json ObjectRef(const host::Ref<host::GameObject>&) const override { return nullptr; }
    Json ComponentRef(const host::Ref<host::Component>&) const override { return nullptr; }
};

class NoRefsReader : public host::FieldReader {
public:
    host::Ref<host::GameObject> ObjectRef(const Json&) override {
        // Read() catches this for the one field, so the fields after it are still read.
        throw host::FieldError("a stored record cannot hold scene references");
    }
    host::Ref<host::Component> ComponentRef(const Json&, bool (*)(const host::Component*),
                                            std::string_view) override {
        throw host::FieldError("a stored record cannot hold scene references");
    }
};

// Every field of the table, base tables first.
std::vector<const host::Field*> AllFields(const host::FieldTable& table) {
    // The chain runs from the given table up to its root base, so walking it backwards puts base
    // fields first. The result points into the tables, which must outlive it.
    std::vector<const host::FieldTable*> chain;
    for (const host::FieldTable* t = &table; t; t = t->base) chain.push_back(t);
    std::vector<const host::Field*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const host::Field& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Builds the top-level object from a SAX walk, attaching each member only once its value is
// complete, so a text cut short still yields the members before the cut. Records hold plain
// data a few levels deep; a deeper text stops the walk like a cut.
class MemberCollector {
public:
    // The top-level object counts too: 32 containers may be open at once, and opening one more
    // stops the walk.
    static constexpr size_t kMaxDepth = 32;

    Json top = Json::object();
    bool isObject = false;
    bool complete = false;
    std::string error;

    // The result of each handler tells the parser whether to go on; false ends the walk.
    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(v); }
    bool string(Json::string_t& v) { return Add(v); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(v)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        // The key waits here until its value is complete. Each open container has its own slot in
        // keys_, and an array's slot stays unused.
        keys_.back() = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        error = e.what();
        return false;
    }
    // The members whose values were complete: all of them, or those before the text broke off.
    Json& Members() { return complete || stack_.empty() ? top : stack_.front(); }

private:
    bool Open(Json container) {
        if (stack_.size() >= kMaxDepth) {
            error = "the stored text is nested more than " + std::to_string(kMaxDepth) + " deep";
            return false;
        }
        if (stack_.empty() && !started_) {
            started_ = true;
            // A top-level array stops here before isObject is set, so Read() applies nothing from
            // it.
            if (!container.is_object()) {
                error = "the stored text is not a JSON object";
                return false;
            }
            isObject = true;
        }
        // An open container stays detached from its parent. If the text breaks off after
        // {"a":1,"b":[2, the stack holds {"a":1} and [2], so Members() offers "a" alone and "b" is
        // treated as absent.
        stack_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        Json done = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        // Closing the outermost object is what marks the text complete; an inner container goes to
        // its parent, which is now on top of the stack.
        if (stack_.empty()) {
            top = std::move(done);
            complete = true;
            return true;
        }
        return Add(std::move(done));
    }
    bool Add(Json value) {
        // A value with no container open means the whole text is a bare number, string or literal.
        if (stack_.empty()) {
            started_ = true;
            error = "the stored text is not a JSON object";
            return false;
        }
        Json& parent = stack_.back();
        if (parent.is_object()) {
            parent[keys_.back()] = std::move(value);
        } else {
            parent.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Json> stack_;
    std::vector<std::string> keys_;
    bool started_ = false;
};

}  // namespace

std::string EntityCodec::Write(const host::FieldTable& table, const void* self) {
    NoRefsWriter writer;
    // Starting from an empty object makes a table without fields give "{}" rather than "null".
    Json out = Json::object();
    for (const host::Field* f : AllFields(table)) {
        Json value;
        f->write(self, value, writer);
        // Base fields come first, so a derived field of the same name replaces the base's value.
        out[std::string(f->name)] = std::move(value);
    }
    // The -1 asks for output without line breaks, and invalid UTF-8 is replaced where dump() would
    // otherwise throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool EntityCodec::Read(const host::FieldTable& table, void* self, std::string_view text,
                       std::string_view key) {
    MemberCollector collector;
    Json::sax_parse(text.begin(), text.end(), &collector);
    bool ok = true;
    // Both are checked because text after the closing brace sets an error when complete is already
    // true; the members are still applied then.
    if (!collector.complete || !collector.error.empty()) {
        ok = false;
        host::Log::Warning("Stored record " + std::string(key) + " could not be read completely (" +
                           (collector.error.empty() ? std::string("the text ends early") : collector.error) +
                           "); the fields it does not give keep their values.");
    }
    if (!collector.isObject) return false;
    NoRefsReader reader;
    for (const host::Field* f : AllFields(table)) {
        Json& members = collector.Members();
        auto it = members.find(std::string(f->name));
        // A member that is absent from the text leaves its field as it was and does not make the
        // result false.
        if (it == members.end()) continue;
        try {
            f->read(self, *it, reader);
        } catch (const std::exception& e) {
            ok = false;
            host::Log::Warning("Stored record " + std::string(key) + ": field " + std::string(f->name) +
                               " could not be read (" + e.what() + "); it keeps its value.");
        }
    }
    return ok;
}

}  // namespace Vantoro::ManagerFramework
