// Text resources by path ("GameBase/gameBaseConfig"), read from the assets' resources/ folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class TextResources {
public:
    // $MECHLINE_ASSETS, else an assets folder near the executable (FindAssetsNear), else the
    // source tree's assets.
    static std::filesystem::path AssetsDir();
    // The first of <exeDir>/assets, ../assets, ../../assets, ../share/mechline/assets that is a
    // directory; empty when none is.
    static std::filesystem::path FindAssetsNear(const std::filesystem::path& exeDir);

    // The file's contents, trying the path as given, then with ".json", then ".txt". A missing
    // resource gives nullopt quietly; a path that leaves resources/ (absolute, "..") is refused
    // with a warning.
    static std::optional<std::string> Load(std::string_view resourcePath);
};

}  // namespace host
