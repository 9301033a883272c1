// The settings writer's thread: whole versions only, the newest last, nothing left behind.
#include "settings/settings_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/temp_dir.h"

namespace quorva {
namespace {

// The lengths jump up and down, with 3996 x's for n = 108 and 33 for n = 109, so a short version
// written over the start of a long one would match none of them.
std::string version(int n) { return "{\"n\": " + std::to_string(n) + ", \"pad\": \"" + std::string(n * 37 % 4000, 'x') + "\"}"; }

TEST(SettingsWriter, ABurstLeavesWholeVersionsAndEndsWithTheNewest) {
    test::TempDir dir;
    const std::u16string path = test::windowsPath(dir.path() / "settings.json");
    std::set<std::string> handed;
    SettingsWriter writer;
    for (int n = 0; n < 200; ++n) {
        // Recorded before it is handed over, because the writer's thread may put it in place at
        // any moment after that.
        handed.insert(version(n));
        writer.replace(path, path + u".7.tmp", version(n));
        if (std::filesystem::exists(dir.path() / "settings.json")) {
            EXPECT_TRUE(handed.count(test::readFile(dir.path() / "settings.json"))) << "a torn file after " << n;
        }
    }
    writer.finish();
    EXPECT_EQ(test::readFile(dir.path() / "settings.json"), version(199));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

TEST(SettingsWriter, WhatWasHandedOverIsWrittenBeforeItGoes) {
    test::TempDir dir;
    {
        // The inner scope ends the writer without a call to finish, so its destructor has to see
        // the write through before the file is read.
        SettingsWriter writer;
        writer.replace(test::windowsPath(dir.path() / "settings.json"), test::windowsPath(dir.path() / "s.tmp"), "{}");
    }
    EXPECT_EQ(test::readFile(dir.path() / "settings.json"), "{}");
}

}  // namespace
}  // namespace quorva
