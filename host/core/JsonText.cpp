#include "host/core/JsonText.h"

#include <unordered_set>
#include <vector>

namespace host {

namespace {
// Builds the value as the library's own reader does, checking depth and keys on the way. (The
// library's filtering parser is not used: it rescans a list each time an element closes.)
class StrictReader {
public:
    StrictReader(Json& result, int maxDepth) : dom_(result, true), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        Open();
        if (objects_ == keys_.size()) keys_.emplace_back();
        keys_[objects_++].clear();
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        if (!keys_[objects_ - 1].insert(k).second)
            throw JsonTextError(JsonTextError::Reason::DuplicateKey,
                                "the key " + Json(k).dump() + " appears twice in one object");
        return dom_.key(k);
    }
    bool end_object() {
        --objects_;
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Open();
        return dom_.start_array(n);
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);  // throws
    }

private:
    void Open() {
        if (++depth_ > maxDepth_)
            throw JsonTextError(JsonTextError::Reason::TooDeep,
                                "nested deeper than " + std::to_string(maxDepth_) + " levels");
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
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
