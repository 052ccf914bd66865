// Shared pieces of the framework tests: a temporary data directory and a logging switch that
// restore themselves, and small managers and actors to publish and subscribe with.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Actor.h"
#include "framework/CoreManager.h"
#include "framework/Manager.h"
#include "host/core/World.h"
#include "host/storage/DataDirectory.h"

namespace fwtest {

// A fresh directory used as the data directory while alive; removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mechline-fw-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        host::DataDirectory::SetOverride(path_);
    }
    ~TempDataDir() {
        host::DataDirectory::ClearOverride();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Turns framework logging on or off for a scope.
class ShowLogs {
public:
    explicit ShowLogs(bool on) : previous_(Vantoro::ManagerFramework::CoreManager::ShowLogs()) {
        Vantoro::ManagerFramework::CoreManager::SetShowLogs(on);
    }
    ~ShowLogs() { Vantoro::ManagerFramework::CoreManager::SetShowLogs(previous_); }
    ShowLogs(const ShowLogs&) = delete;
    ShowLogs& operator=(const ShowLogs&) = delete;

private:
    bool previous_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A component made inactive first, so that it can be set up before its creation hook runs.
template <class T, class Setup>
T& MakeInactive(host::World& world, const std::string& name, Setup&& setup) {
    host::GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    T& component = *object.AddComponent<T>();
    setup(component);
    return component;
}

}  // namespace fwtest
