// Drive maps for tests. ScopedDriveMap installs a map and gives the process its previous
// one back at scope exit. TestVolumes builds a temporary tree behind a map: C: is
// <temp>/c, the WSL distribution Ubuntu is <temp>/wsl and Legacy, which cannot report
// final paths, is <temp>/legacy.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/posix/drive_map.h"
#include "support/temp_dir.h"

namespace quorva::test {

class ScopedDriveMap {
public:
    explicit ScopedDriveMap(std::string_view volumesJson) : saved_(platform::posix::driveMap()) {
        platform::posix::setDriveMap(platform::posix::DriveMap::fromJson(volumesJson));
    }
    ~ScopedDriveMap() { platform::posix::setDriveMap(std::move(saved_)); }
    ScopedDriveMap(const ScopedDriveMap&) = delete;
    ScopedDriveMap& operator=(const ScopedDriveMap&) = delete;

private:
    platform::posix::DriveMap saved_;
};

class TestVolumes {
public:
    TestVolumes() {
        for (const char* folder : {"c", "wsl", "legacy"}) std::filesystem::create_directory(root_ / folder);
    }

    // The canonical temporary folder: kernel paths of files below it start with it.
    const std::filesystem::path& root() const { return root_; }
    // Writes a file below root(), parents created, and returns its POSIX path.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const {
        return temp_.write(relative, bytes);
    }

    // From now on C: folds letter case, as FAT and NTFS drives do.
    void foldCaseOnC() const {
        platform::posix::setDriveMap(platform::posix::DriveMap::fromJson(volumesJson(root_, true)));
    }

private:
    static std::string volumesJson(const std::filesystem::path& root, bool foldCaseOnC = false) {
        const nlohmann::json volumes = {
            {"drives", {{"C", {{"root", (root / "c").string()}, {"caseInsensitive", foldCaseOnC}}}}},
            {"wsl",
             {{"Ubuntu", (root / "wsl").string()},
              {"Legacy", {{"root", (root / "legacy").string()}, {"finalPaths", false}}}}},
        };
        return volumes.dump();
    }

    TempDir temp_;
    std::filesystem::path root_ = std::filesystem::canonical(temp_.path());
    ScopedDriveMap map_{volumesJson(root_)};
};

}  // namespace quorva::test
