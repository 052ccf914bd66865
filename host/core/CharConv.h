// Floating-point text conversions with std::to_chars/std::from_chars behaviour on every standard
// library: where the library has them they are used as they stand; where it lacks them (libc++
// before 14, as in the browser build) a strict replacement gives the same results.
#pragma once

#include <charconv>
#include <version>

namespace host {

// The shortest text that reads back as the same float, as std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, float value);

// std::from_chars(first, last, value, std::chars_format::general): an optional '-', digits with
// an optional point, an optional exponent, or "inf"/"infinity"/"nan"; no spaces, no '+', no
// hexadecimal. `ptr` points past the longest such prefix.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The replacement itself, built on every library so that it is tested beside the library's own.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace host
