// The lumora-bmp tool: its output lines and exit codes. It runs with no display at all.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing_support/child_process.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

// One row of the table below. The test compares out with the whole of standard output but
// errPrefix only with the start of standard error, so a message may go on past the part written
// here.
struct ToolCase {
    const char* what;
    // "@" stands for the test picture, "@short" for it cut short, "@dir" for its folder.
    std::vector<std::string> arguments;
    // In the rows below, 0 goes with a described picture, 1 with a file that cannot be loaded and
    // 2 with a command line that is refused.
    int exitCode;
    std::string out;        // whole standard output
    std::string errPrefix;  // start of standard error ("" for none)
};

// Rectangles read left, top, right, bottom, with right and bottom exclusive. Key 255,0,255 cuts
// the magenta pixel at (1,0), which leaves 0,0,1,1 and 2,0,3,1 beside it and the full lower row
// 0,1,3,2. Key 255,0,254 misses that pixel by one in blue, so tolerance 1 still gives three
// rectangles, while tolerance 0 cuts nothing and gives one.
const ToolCase kCases[] = {
    {"describe", {"@"}, 0, "3x2 24-bit no palette\n", ""},
    {"exact key",
     {"@", "--key", "255,0,255"},
     0,
     "3x2 24-bit no palette\nregion 3 rectangles bounds 0,0,3,2\n",
     ""},
    {"key with tolerance",
     {"--key", "255,0,254", "--tolerance", "1", "@"},
     0,
     "3x2 24-bit no palette\nregion 3 rectangles bounds 0,0,3,2\n",
     ""},
    {"tolerance too small",
     {"@", "--key", "255,0,254", "--tolerance", "0"},
     0,
     "3x2 24-bit no palette\nregion 1 rectangles bounds 0,0,3,2\n",
     ""},
    {"all opaque",
     {"@", "--key", "1,2,3"},
     0,
     "3x2 24-bit no palette\nregion 1 rectangles bounds 0,0,3,2\n",
     ""},
    {"each rectangle",
     {"@", "--rectangles", "--key", "255,0,255"},
     0,
     "3x2 24-bit no palette\nregion 3 rectangles bounds 0,0,3,2\n0,0,1,1\n2,0,3,1\n0,1,3,2\n",
     ""},
    {"rectangles without key", {"@", "--rectangles"}, 2, "", "lumora-bmp: --rectangles needs --key"},
    {"missing file",
     {"/nonexistent/x.bmp"},
     1,
     "",
     "lumora-bmp: cannot load /nonexistent/x.bmp: No such file or directory\n"},
    {"cut short", {"@short"}, 1, "", "lumora-bmp: cannot load @short: the file ends before"},
    {"folder", {"@dir"}, 1, "", "lumora-bmp: cannot load @dir: the file is not a regular file\n"},
    {"device", {"/dev/zero"}, 1, "", "lumora-bmp: cannot load /dev/zero: the file is not a regular file\n"},
    {"no file", {}, 2, "", "lumora-bmp: no FILE given"},
    {"two files", {"@", "@"}, 2, "", "lumora-bmp: only one FILE"},
    {"unknown option", {"@", "--shape"}, 2, "", "lumora-bmp: unknown option --shape"},
    {"key without value", {"@", "--key"}, 2, "", "lumora-bmp: --key needs a value"},
    {"key channel too large", {"@", "--key", "256,0,0"}, 2, "", "lumora-bmp: --key wants"},
    {"key with two channels", {"@", "--key", "1,2"}, 2, "", "lumora-bmp: --key wants"},
    {"key not a number", {"@", "--key", "a,b,c"}, 2, "", "lumora-bmp: --key wants"},
    {"tolerance too large",
     {"@", "--key", "1,2,3", "--tolerance", "300"},
     2,
     "",
     "lumora-bmp: --tolerance wants"},
    {"tolerance without key", {"@", "--tolerance", "3"}, 2, "", "lumora-bmp: --tolerance needs --key"},
    {"key channel with a space", {"@", "--key", "255, 0,255"}, 2, "", "lumora-bmp: --key wants"},
    {"tolerance with a space",
     {"@", "--key", "1,2,3", "--tolerance", " 1"},
     2,
     "",
     "lumora-bmp: --tolerance wants"},
    {"tolerance with a plus sign",
     {"@", "--key", "255,0,254", "--tolerance", "+1"},
     0,
     "3x2 24-bit no palette\nregion 3 rectangles bounds 0,0,3,2\n",
     ""},
};

// Holds no state of its own: each row builds its pictures again in a new temporary folder, so rows
// can run alone or in any order.
class LumoraBmpTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(LumoraBmpTool, PrintsAndExitsAsDocumented)
{
    const ToolCase& c = GetParam();
    TempDir dir;
    const std::string picture = dir.file("pic.bmp");
    // Top row: opaque, magenta, opaque; bottom row: all opaque.
    ASSERT_TRUE(
        writeFile(picture, buildRgb24(3, 2, {0x102030, 0xFF00FF, 0x102030, 0x405060, 0x405060, 0x405060})));

    const std::string shortPicture = dir.file("short.bmp");
    // Losing only the last byte leaves the start of the file intact, so the load has to notice the
    // short end rather than a damaged header.
    std::vector<std::uint8_t> cut = buildRgb24(3, 2, std::vector<std::uint32_t>(6, 0x102030));
    cut.resize(cut.size() - 1);
    ASSERT_TRUE(writeFile(shortPicture, cut));
    // Puts the real path in place of the first token found and leaves text without a token as it
    // is. The order of the list matters: "@" also begins "@short" and "@dir", so trying it first
    // would turn "@short" into the picture's path followed by "short".
    auto substitute = [&](std::string text) {
        for (const auto& [token, path] : {std::pair<std::string, std::string>{"@short", shortPicture},
                                          {"@dir", dir.path()},
                                          {"@", picture}}) {
            const std::size_t at = text.find(token);
            if (at != std::string::npos)
                return text.replace(at, token.size(), path);
        }
        return text;
    };

    testing_support::ProcessOptions options;
    for (const std::string& a : c.arguments) options.arguments.push_back(substitute(a));
    // The entry holds no value at all, which is not the same as an empty string.
    options.environment["DISPLAY"] = std::nullopt;
    testing_support::ChildProcess tool;
    ASSERT_TRUE(tool.start(LUMORA_BMP_TOOL, options)) << tool.error();
    const testing_support::ProcessResult result = tool.wait();
    // A wrong exit code does not stop the test, so the two output comparisons below still report
    // what the tool printed.
    EXPECT_TRUE(result.exitedWith(c.exitCode))
        << c.what << ": exit " << result.exitCode << ", " << result.err;
    EXPECT_EQ(result.out, c.out) << c.what;
    // The messages name the file they are about, so the expected text needs the same replacement
    // as the arguments.
    const std::string errPrefix = substitute(c.errPrefix);
    // An empty prefix would match whatever was printed, so this case is compared for equality:
    // standard error must be empty.
    if (errPrefix.empty())
        EXPECT_EQ(result.err, "") << c.what;
    else
        EXPECT_EQ(result.err.compare(0, errPrefix.size(), errPrefix), 0) << c.what << ": " << result.err;
}

INSTANTIATE_TEST_SUITE_P(Table, LumoraBmpTool, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ToolCase>& param) {
                             // Test names may hold only letters, digits and underscores, while the
                             // what texts contain spaces, so the row's index is used. A row put in
                             // the middle renames the ones after it.
                             return "case_" + std::to_string(param.index);
                         });

// The palette reported is the file's colour table, as many entries as it holds.
TEST(LumoraBmpToolIndexed, ReportsDepthAndTheFilesOwnPalette)
{
    struct IndexedCase {
        std::uint16_t bitsPerPixel;
        std::uint32_t compression;
        // Number of colour table entries written to the file, and the number expected after
        // "palette".
        std::size_t colours;
        const char* out;
    };
    // Index 0 is the key colour. The first row 0,1,1,0,2 keeps columns 1 to 3 and column 4, which
    // makes two rectangles with bounds 1,0,5,1; the second row is all key colour and adds nothing.
    const IndexedCase cases[] = {
        {4, kRle4, 3, "5x2 4-bit palette 3\nregion 2 rectangles bounds 1,0,5,1\n"},
        {8, kRgb, 12, "5x2 8-bit palette 12\nregion 2 rectangles bounds 1,0,5,1\n"},
    };
    for (const IndexedCase& c : cases) {
        SCOPED_TRACE(c.out);
        TempDir dir;
        BmpRecipe recipe;
        recipe.bitsPerPixel = c.bitsPerPixel;
        recipe.compression = c.compression;
        recipe.width = 5;
        recipe.height = 2;
        recipe.colorTable = {Colour{255, 0, 255}, Colour{0, 0, 0}, Colour{9, 9, 9}};
        // With 3 the table stays as it is; with 12 nine filler entries follow. Both are below the
        // 16 and 256 colours that the depths allow, so a tool that printed the depth's maximum
        // would fail.
        recipe.colorTable.resize(c.colours, Colour{40, 50, 60});
        recipe.pixels = {0, 1, 1, 0, 2, 0, 0, 0, 0, 0};
        const std::string picture = dir.file("indexed.bmp");
        ASSERT_TRUE(writeFile(picture, buildBmp(recipe)));
        testing_support::ProcessOptions options;
        options.arguments = {picture, "--key", "255,0,255"};
        testing_support::ChildProcess tool;
        ASSERT_TRUE(tool.start(LUMORA_BMP_TOOL, options)) << tool.error();
        const testing_support::ProcessResult result = tool.wait();
        EXPECT_TRUE(result.exitedWith(0)) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

}  // namespace
}  // namespace bitmap_tests
