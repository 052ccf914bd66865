/*
 * Pairs the enumerator names, cut from one comma-separated text, with their values by position,
 * and answers lookups by walking the list in declared order. The names stay views into the text
 * given to the constructor, so that text must outlive the table; the macros pass string literals.
 * A count that does not match throws std::logic_error.
 */
#include "host/core/EnumNames.h"

#include <stdexcept>

namespace host {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

EnumNames::EnumNames(std::string_view type, std::string_view names, std::vector<int64_t> values)
    : type_(type) {
    // Qualified enumerators ("Priority::Low") are named by their last part.
    size_t i = 0;
    while (!names.empty()) {
        const size_t comma = names.find(',');
        std::string_view name = Trim(names.substr(0, comma));
        if (size_t colon = name.rfind(':'); colon != std::string_view::npos) name = name.substr(colon + 1);
        if (i >= values.size() || name.empty())
            throw std::logic_error("bad name list of enum " + std::string(type));
        entries_.push_back(Entry{values[i++], name});
        // npos + 1 wraps to 0, so without this stop the last name would be read again.
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    // Catches values left without a name.
    if (i != values.size()) throw std::logic_error("bad name list of enum " + std::string(type));
}

// When two enumerators share a value, the first one listed gives the name.
std::string_view EnumNames::NameOf(int64_t value) const {
    for (const Entry& e : entries_)
        if (e.value == value) return e.name;
    return {};
}

std::optional<int64_t> EnumNames::ValueOf(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e.value;
    return std::nullopt;
}

std::string EnumNames::Describe() const {
    std::string out;
    for (const Entry& e : entries_) {
        if (!out.empty()) out += ", ";
        out += e.name;
        out += " = ";
        out += std::to_string(e.value);
    }
    return out;
}

}  // namespace host
