// The standard <regex>. GCC 12 reports -Wmaybe-uninitialized inside the library's own regex
// automaton when optimising with the sanitizers; that noise is silenced for the library's
// headers only, so the same warning still shows for our code.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
