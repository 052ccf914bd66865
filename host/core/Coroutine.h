// The C++20 coroutine support names (std::coroutine_handle, std::suspend_always, ...) on every
// standard library: libc++ before 14 (the browser build's) has them only in
// <experimental/coroutine>, which this maps into std.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
