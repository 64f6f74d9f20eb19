/*
 * Checks how the data and assets folders are resolved, first from the platform defaults and then
 * from overrides, including overrides that are refused. The environment variable and the overrides
 * outlive a single test, so the fixture saves or resets them around each one and works in a fresh
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace {

class PathsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "paths-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Copied because a later setenv may invalidate the pointer; the optional tells an unset
        // variable from an empty one.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome = old;
    }
    void TearDown() override {
        engine::ResetFolderOverrides();
        if (oldDataHome) {
            setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(folder);
    }

    fs::path folder;
    std::optional<std::string> oldDataHome;
};

TEST_F(PathsTest, DefaultsComeFromThePlatformWithoutTrailingSlash) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const std::string data = engine::DataFolder();
    EXPECT_EQ(data, (folder / "Velkra" / "Lilyvault").string());
    EXPECT_TRUE(fs::is_directory(data));

    const fs::path binary = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(engine::AssetsFolder(), (binary.parent_path() / "assets").string());
}

TEST_F(PathsTest, OverridesWinAndTheDataFolderIsCreated) {
    const fs::path data = folder / "a" / "b";
    // Neither "a" nor "b" exists yet, so both levels have to be created, and both trailing slashes
    // dropped.
    EXPECT_TRUE(engine::SetDataFolder(data.string() + "//"));
    EXPECT_EQ(engine::DataFolder(), data.string());
    EXPECT_TRUE(fs::is_directory(data));

    EXPECT_TRUE(engine::SetAssetsFolder("/opt/lily/assets/"));
    EXPECT_EQ(engine::AssetsFolder(), "/opt/lily/assets");
    EXPECT_FALSE(fs::exists("/opt/lily/assets"));
    // Stripping the slash here would leave an empty path, so the root keeps it.
    EXPECT_TRUE(engine::SetAssetsFolder("/"));
    EXPECT_EQ(engine::AssetsFolder(), "/");
}

TEST_F(PathsTest, UnusableOverridesAreRefusedAndTheOldFolderStays) {
    const fs::path data = folder / "data";
    ASSERT_TRUE(engine::SetDataFolder(data.string()));
    const fs::path blocker = folder / "file";
    // The temporary stream closes at the end of the statement, leaving a regular file that can be
    // neither a folder nor the parent of one.
    std::ofstream(blocker) << "x";
    EXPECT_FALSE(engine::SetDataFolder(blocker.string()));
    EXPECT_FALSE(engine::SetDataFolder((blocker / "sub").string()));
    EXPECT_FALSE(engine::SetDataFolder(""));
    EXPECT_EQ(engine::DataFolder(), data.string());

    ASSERT_TRUE(engine::SetAssetsFolder("assets-here"));
    EXPECT_FALSE(engine::SetAssetsFolder(""));
    EXPECT_EQ(engine::AssetsFolder(), "assets-here");
}

}  // namespace
