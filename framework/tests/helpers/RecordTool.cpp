// A second process for the record tests:
//   record_tool DATA_DIR write LEVEL NAME [LAST_LEVEL...]   saves the "default" ProgressRecord
//   record_tool DATA_DIR read                               prints it as loaded
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/tests/helpers/TestRecords.h"
#include "host/storage/DataDirectory.h"
#include "host/storage/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR write LEVEL NAME [LAST_LEVEL...] | read\n", argv[0]);
        return 2;
    }
    host::DataDirectory::SetOverride(argv[1]);
    if (!host::SettingsStore::OpenShared()) return 3;
    auto record = fwtest::ProgressRecord::New();
    if (!record->Register("default")) return 4;
    const std::string command = argv[2];
    if (command == "write" && argc >= 5) {
        record->Level = std::atoi(argv[3]);
        record->Name = argv[4];
        for (int i = 5; i < argc; ++i) record->LastLevels.push_back(argv[i]);
        record->Save();
        return 0;
    }
    if (command == "read") {
        record->Load();
        std::printf("%s\n", record->ToJson().c_str());
        return 0;
    }
    return 2;
}
