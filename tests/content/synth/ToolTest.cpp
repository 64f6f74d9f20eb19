// The two command-line tools as the content build runs them: exit codes, messages and what they
// leave on disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Archive.h"

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 unless the command ran and ended by itself, so a failed start or a crash can't
// pass for one of the tools' own codes 0, 1 and 2.
struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the command through the shell with standard error joined to standard output, reads until
// the pipe closes, and only then calls pclose, which waits for the process and gives its status.
// Lines over 511 characters arrive in pieces and are joined again by appending.
Outcome RunCommand(const std::string& command) {
    Outcome run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Quoted for the shell; the test folders hold no quote characters.
std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted.append(path.string());
    quoted.push_back('\'');
    return quoted;
}

class Tools : public testing::Test {
protected:
    // The folder is named after the running test, so different tests running side by side don't
    // share files. It is emptied first in case an earlier run stopped before TearDown.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lily_tools_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a tool reads it.
        std::ofstream(path) << text;
        return path;
    }

    fs::path dir;
};

TEST_F(Tools, SynthRendersAGoodRecipeAndRefusesABadOne) {
    const fs::path good = Write("GOOD.json", R"({"layers": [{"freq": "C5"}]})");
    const Outcome ok = RunCommand(std::string(LILY_SYNTH_TOOL) + " " + Quoted(good) + " " +
                                  Quoted(dir / "GOOD.wav"));
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ok.output, "");
    EXPECT_TRUE(fs::exists(dir / "GOOD.wav"));

    const fs::path bad = Write("BAD.json", R"({"layers": [{"freq": "C5", "wave": "sqare"}]})");
    const Outcome refused = RunCommand(std::string(LILY_SYNTH_TOOL) + " " + Quoted(bad) + " " +
                                       Quoted(dir / "BAD.wav"));
    EXPECT_EQ(refused.exitCode, 1);
    // The whole output is compared: tool name, recipe path, JSON path of the bad value, reason and
    // one newline.
    EXPECT_EQ(refused.output, "lilysynth: error: " + bad.string() +
                                  ": /layers/0/wave: must be \"sine\", \"triangle\", \"square\", "
                                  "\"saw\" or \"noise\", got \"sqare\"\n");
    EXPECT_FALSE(fs::exists(dir / "BAD.wav"));
    EXPECT_FALSE(fs::exists(dir / "BAD.wav.part"));

    const Outcome missing = RunCommand(std::string(LILY_SYNTH_TOOL) + " " +
                                       Quoted(dir / "NONE.json") + " " + Quoted(dir / "NONE.wav"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find((dir / "NONE.json").string() + ": cannot be read"),
              std::string::npos)
        << missing.output;

    // No output path is given. Wrong usage exits with 2, apart from the 1 of a recipe that fails.
    EXPECT_EQ(RunCommand(std::string(LILY_SYNTH_TOOL) + " " + Quoted(good)).exitCode, 2);
}

TEST_F(Tools, PackWritesEntriesInNameOrderOrNothing) {
    const fs::path b = Write("b.wav", "bee");
    const fs::path a = Write("a.wav", "ay");
    const fs::path archive = dir / "sounds";
    const Outcome ok = RunCommand(std::string(LILY_PACK_TOOL) + " " + Quoted(archive) + " " +
                                  Quoted(b) + " " + Quoted(a));
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    const auto opened = engine::Archive::Open(archive.string());
    ASSERT_TRUE(opened);
    // The inputs were given as b, then a, but the archive lists them by name. LoadText finds b.wav
    // under its name without the extension.
    EXPECT_EQ(opened->EntryNames(), (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(opened->LoadText("b"), "bee");

    // The readable a.wav comes before the missing file, so this shows that no archive is left even
    // after a good input.
    const Outcome missing = RunCommand(std::string(LILY_PACK_TOOL) + " " + Quoted(dir / "other") +
                                       " " + Quoted(a) + " " + Quoted(dir / "gone.wav"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("gone.wav: cannot be read"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(dir / "other"));

    fs::create_directories(dir / "sub");
    // Entries are named by file name without the folder, so this second a.wav collides with the
    // first. The run below aims at the existing archive to show that a refusal keeps its old
    // content.
    const fs::path twin = dir / "sub" / "a.wav";
    std::ofstream(twin) << "twin";
    const Outcome repeated = RunCommand(std::string(LILY_PACK_TOOL) + " " + Quoted(archive) + " " +
                                        Quoted(a) + " " + Quoted(twin));
    EXPECT_EQ(repeated.exitCode, 1);
    EXPECT_NE(repeated.output.find("lilypack: error: "), std::string::npos) << repeated.output;
    EXPECT_EQ(engine::Archive::Open(archive.string())->LoadText("b"), "bee");  // left as it was
}

}  // namespace
