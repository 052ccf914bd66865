// The program's command line as main() reads it: the input is the arguments, NUL-separated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/Sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"mechline"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // argument is built.
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(std::move(current));
    std::vector<char*> argv;
    // Taken once args is complete, since a growing vector may move its strings. The input "a\0b"
    // gives mechline, a, b and a closing null that the count leaves out.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
        (void)app::CommandLine::Parse(static_cast<int>(args.size()), argv.data());
    } catch (const app::UsageError&) {
    }
    return 0;
}
