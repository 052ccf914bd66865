// The OpenGL API the renderer draws with: OpenGL 3.3 core through GLEW on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. Every shader source goes through GlslSource, which
// gives it the GLSL version line of the context the program runs on.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

#include <string>
#include <string_view>

namespace host {

// The version line (and, for ES, the default precisions) every shader starts with.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
    "precision highp sampler2DArray;\nprecision highp sampler3D;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

// `source` with this platform's header in place of its own #version line (if it has one).
inline std::string GlslSource(std::string_view source) {
    size_t start = source.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && source.compare(start, 8, "#version") == 0) {
        size_t eol = source.find('\n', start);
        source = eol == std::string_view::npos ? std::string_view() : source.substr(eol + 1);
    }
    std::string s = kGlslHeader;
    s.append(source);
    return s;
}

}  // namespace host
