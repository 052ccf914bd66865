#include "host/core/JsonText.h"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

namespace host {

namespace {
// Builds the value while checking depth and keys. (The library's filtering parser is not used:
// it rescans a list each time an element closes. Nor is its plain builder: it looks each key up
// in the object so far, which is quadratic in the keys of an ordered object; here a key is known
// to be new, so it is appended.)
class StrictReader {
public:
    StrictReader(Json& result, int maxDepth) : root_(result), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        Open(Json::value_t::object);
        if (objects_ == keys_.size()) keys_.emplace_back();
        keys_[objects_++].clear();
        return true;
    }
    bool key(Json::string_t& k) {
        if (!keys_[objects_ - 1].insert(k).second)
            throw JsonTextError(JsonTextError::Reason::DuplicateKey,
                                "the key " + Json(k).dump() + " appears twice in one object");
        // The object's own list of members: a new key goes at the end without a search.
        Json::object_t::Container& members = *open_.back()->get_ptr<Json::object_t*>();
        members.emplace_back(std::move(k), nullptr);
        member_ = &members.back().second;
        return true;
    }
    bool end_object() {
        --objects_;
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Open(Json::value_t::array);
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    // The value goes where the text has it: the root, the end of the open list, or the member
    // whose key came last. A value stays where it is while it is open (its container grows
    // only after it closes).
    template <class V>
    Json* Place(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.get_ptr<Json::array_t*>()->emplace_back(std::forward<V>(v));
            return &top.back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    void Open(Json::value_t kind) {
        if (static_cast<int>(open_.size()) >= maxDepth_)
            throw JsonTextError(JsonTextError::Reason::TooDeep,
                                "nested deeper than " + std::to_string(maxDepth_) + " levels");
        open_.push_back(Place(kind));
    }

    Json& root_;
    int maxDepth_;
    std::vector<Json*> open_;  // the lists and objects still open, innermost last
    Json* member_ = nullptr;   // the member of the innermost object whose value comes next
    // Keys seen in each object still open; the sets are reused as objects close and open.
    std::vector<std::unordered_set<std::string>> keys_;
    std::size_t objects_ = 0;
};
}  // namespace

Json JsonText::Parse(std::string_view text, int maxDepth) {
    Json result;
    StrictReader reader(result, maxDepth);
    try {
        Json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const Json::exception& e) {
        throw JsonTextError(JsonTextError::Reason::NotJson, std::string("not JSON: ") + e.what());
    }
    return result;
}

std::string JsonText::Excerpt(const Json& value, std::size_t maxChars) {
    // Compact JSON written from an explicit stack, stopping once long enough.
    struct Open {
        const Json* j;
        Json::const_iterator it;
        bool first;
    };
    std::string out;
    std::vector<Open> stack;
    auto put = [&](const Json& j) {
        if (j.is_structured()) {
            out += j.is_object() ? '{' : '[';
            stack.push_back({&j, j.begin(), true});
        } else {
            out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    };
    put(value);
    while (!stack.empty() && out.size() <= maxChars) {
        Open& top = stack.back();
        if (top.it == top.j->end()) {
            out += top.j->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (!top.first) out += ',';
        top.first = false;
        const Json::const_iterator at = top.it++;
        if (top.j->is_object())
            out += Json(at.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        put(*at);
    }
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace host
