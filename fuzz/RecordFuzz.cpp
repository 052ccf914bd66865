// A stored record's JSON text through the record codec, for each of the game's record classes.
// A record read from any text must write a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/EntityCodec.h"
#include "fuzz/Sandbox.h"
#include "shell/CurrencyData.h"
#include "shell/GameData.h"

namespace {
template <class Record>
void ReadRecord(std::string_view text) {
    using Vantoro::ManagerFramework::EntityCodec;
    auto record = Record::New();
    EntityCodec::Read(Record::Fields(), record.get(), text, "fuzz");
    const std::string written = EntityCodec::Write(Record::Fields(), record.get());
    auto again = Record::New();
    if (!EntityCodec::Read(Record::Fields(), again.get(), written, "fuzz")) {
        std::fprintf(stderr, "a written record does not read back: %s\n", written.c_str());
        std::abort();
    }
    const std::string rewritten = EntityCodec::Write(Record::Fields(), again.get());
    if (rewritten != written) {
        std::fprintf(stderr, "a record changed on its way through the store:\n%s\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadRecord<Vantoro::Entities::GameData>(text);
    ReadRecord<Vantoro::Entities::CurrencyData>(text);
    return 0;
}
