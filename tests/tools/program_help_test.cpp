// Every program answers --help with what it does, its keys or options and its exit codes, and
// --version with the project's version, on standard output and with exit code 0, without
// opening a window (so without needing a display); an unknown option, even beside --help, is an error on
// standard error with exit code 2. Run with no display at all, so a program that tried to open a window would
// fail instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing_support/child_process.h"

namespace {

namespace ts = testing_support;

struct Program {
    const char* name;
    const char* path;
    // Words its help must hold beyond the usage line and the exit codes.
    std::vector<const char*> mentions;
    bool window;  // opens a window when started without options
};

const Program kPrograms[] = {
    {"metaball-scene", METABALL_SCENE_PATH, {"Settare lo schermo intero?", "A / D", "Esc", "drag"}, true},
    {"lumora-demo", LUMORA_DEMO_PATH, {"Esc"}, true},
    {"lumora-buttons", LUMORA_BUTTONS_PATH, {"command <id>"}, true},
    {"lumora-bmp", LUMORA_BMP_PATH, {"--key", "--tolerance", "--rectangles"}, false},
    {"metaball-mesh", METABALL_MESH_PATH, {"--quality", "--format"}, false},
    {"scene-tour", SCENE_TOUR_PATH, {"--program", "--output"}, false},
};

ts::ProcessResult runWithoutDisplay(const Program& program, std::vector<std::string> arguments)
{
    ts::ProcessOptions options;
    options.arguments = std::move(arguments);
    options.environment["DISPLAY"] = std::nullopt;
    return ts::runProcess(program.path, options);
}

int lineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

TEST(ProgramHelpTest, HelpSaysWhatEachProgramDoesAndItsExitCodes)
{
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ts::ProcessResult result = runWithoutDisplay(program, {"--help"});
        EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << "\n" << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.rfind(std::string("usage: ") + program.name, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("Exit codes: 0"), std::string::npos) << result.out;
        for (const char* word : program.mentions) EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
}

TEST(ProgramHelpTest, VersionIsTheProjectsOneVersion)
{
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ts::ProcessResult result = runWithoutDisplay(program, {"--version"});
        EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << "\n" << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, std::string(program.name) + " (Lumora) " LUMORA_VERSION "\n");
    }
}

TEST(ProgramHelpTest, AnUnknownOptionIsAnErrorOnStandardErrorWithExitCodeTwo)
{
    for (const Program& program : kPrograms) {
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{"--frobnicate"}, {"--help", "--frobnicate"}}) {
            SCOPED_TRACE(std::string(program.name) + " " + arguments.back());
            const ts::ProcessResult result = runWithoutDisplay(program, arguments);
            EXPECT_TRUE(result.exitedWith(2)) << "exit " << result.exitCode << "\n" << result.err;
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("--frobnicate"), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("--help"), std::string::npos) << "points to --help: " << result.err;
        }
    }
}

TEST(ProgramHelpTest, WithoutADisplayAWindowProgramSaysSoInOneLine)
{
    for (const Program& program : kPrograms) {
        if (!program.window)
            continue;
        SCOPED_TRACE(program.name);
        const ts::ProcessResult result = runWithoutDisplay(program, {});
        EXPECT_TRUE(result.exitedWith(1)) << "exit " << result.exitCode << "\n" << result.err;
        EXPECT_EQ(lineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find("DISPLAY is not set"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("xvfb-run"), std::string::npos) << "says how to get one: " << result.err;
    }
}

}  // namespace
