/*
 * Converts floats to their shortest round-trip text and parses doubles from a character range,
 * reporting results as the standard charconv functions do. The public pair forwards to the
 * standard library when its feature macro is defined and to the `portable` pair otherwise; the
 * `portable` pair is compiled either way. Writing searches for the fewest digits, lays them out in
 * plain and scientific notation and keeps the shorter. Parsing first finds the longest valid
 * prefix by hand and hands only that to `strtod`.
 */
#include "host/core/CharConv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace host {

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return portable::FromChars(first, last, value);
}

#endif

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes all of the text or none of it, with no terminating zero; when it does not fit, the result
// points at `last`.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// `word` must be in lower case, since only the input is lowered before comparing.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(last - first) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) return false;
    return true;
}

}  // namespace

namespace portable {

std::to_chars_result ToChars(char* first, char* last, float value) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
    // `signbit` also sees the sign of negative zero, which a comparison with 0 would miss, so
    // -0.0f becomes "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    float magnitude = std::fabs(value);
    if (magnitude == 0) return Put(first, last, sign + "0");
    // The fewest significant digits that read back as the same float.
    char buf[48];
    int precision = 0;
    // Precision p gives p + 1 digits. Nine digits identify any float, so the last pass (p = 8)
    // reads back at the latest; 0.1f already stops at "1e-01".
    for (; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(magnitude));
        if (std::strtof(buf, nullptr) == magnitude) break;
    }
    // buf is d[.ddd]e[+-]xx: the digits and the decimal exponent of the first one.
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) digits += *p;
    // `p` rests on the 'e', so this reads the signed exponent: "1.25e+01" gives digits "125" and
    // exponent 1.
    int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    // Plain notation: digits with the point moved by the exponent.
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written exactly (as long as the shortest digits padded with zeros).
        char whole[64];
        // Padding could change the digits shown: 1073741824 has the shortest digits 10737418,
        // which padded would read 1073741800. The largest float has 39 digits, so the buffer is
        // ample.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        // Digits "125" with exponent 1 become "12.5".
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        // Digits "123" with exponent -3 get two zeros after the point: "0.00123".
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // Scientific notation as printf's %e writes it: at least two exponent digits.
    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        scientific += '.';
        scientific.append(digits, 1, std::string::npos);
    }
    char exp[16];
    // With two exponent digits 0.001 ties with "1e-03" at five characters and stays plain, while
    // 0.0001 is longer than "1e-04" and turns scientific.
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;
    // The shorter one; plain notation on a tie.
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

// On either error `value` is left untouched. Text that is no number returns `first`, while a
// number out of range returns the end of its text, so the caller can step past it.
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (StartsWithNoCase(p, last, "inf")) {
        const char* end = p + (StartsWithNoCase(p, last, "infinity") ? 8 : 3);
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {end, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        // "nan(chars)" where chars are letters, digits and underscores.
        if (end < last && *end == '(') {
            // Without a closing parenthesis `end` stays just after "nan" and the rest is left
            // unread.
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') end = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc()};
    }
    const char* digitsStart = p;
    // Counts digits on both sides of the point, so "5." and ".5" are accepted but "." and a lone
    // "-" are not.
    int mantissaDigits = 0;
    while (p < last && IsDigit(*p)) ++p, ++mantissaDigits;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && IsDigit(*p)) ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    const char* end = p;
    if (p < last && (*p == 'e' || *p == 'E')) {
        // The exponent is taken only if a digit follows: "1e+" reads as 1, with the end at the
        // 'e'.
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (q < last && IsDigit(*q)) {
            while (q < last && IsDigit(*q)) ++q;
            end = q;
        }
    }
    // The text is plain decimal now, so strtod reads exactly it.
    std::string text(digitsStart, end);
    // `strtod` sets errno on failure but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    double d = std::strtod(text.c_str(), nullptr);
    // ERANGE may also come with a tiny but nonzero result, which is kept; only a result that fell
    // to zero or overflowed to infinity, such as "1e999", is an error.
    if (errno == ERANGE && (d == 0 || std::isinf(d))) return {end, std::errc::result_out_of_range};
    value = negative ? -d : d;
    return {end, std::errc()};
}

}  // namespace portable

}  // namespace host
