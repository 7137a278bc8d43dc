// The pictures of the "GLWindow" class by cursor and icon kind. Each case registers the
// class in a child process, since a class is registered once per process.
#include <gtest/gtest.h>

#include <string>

#include "testing_support/child_process.h"

namespace {

using testing_support::ProcessOptions;
using testing_support::ProcessResult;

constexpr const char* kChild = LUMORA_FRAMEWORK_CHILD;

struct ClassCase {
    const char* name;
    const char* cursorKind;
    const char* iconKind;
    const char* file;
    const char* expected;
};

class ClassKindTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassKindTest, CursorAndIconKindsGiveTheClassItsPictures)
{
    const ClassCase& c = GetParam();
    const ProcessResult result =
        testing_support::runProcess(kChild, ProcessOptions{{"class", c.cursorKind, c.iconKind, c.file}, {}});
    ASSERT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << ", stderr: " << result.err;
    EXPECT_EQ(result.out, std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClassKindTest,
    ::testing::Values(ClassCase{"ArrowAndApplicationIcon", "1", "1", "",
                                "registered=1 cursor=arrow icon=application"},
                      // The slashed circle, not a hidden pointer.
                      ClassCase{"NoCursorKind", "13", "1", "", "registered=1 cursor=no icon=application"},
                      ClassCase{"KindZero", "0", "0", "", "registered=1 cursor=none icon=none"},
                      ClassCase{"KindAfterTheTable", "17", "3", "", "registered=1 cursor=none icon=none"},
                      // An unreadable file leaves the class without the picture; the registration stands.
                      ClassCase{"UnreadableFiles", "7", "2", "/nonexistent/lumora.cur",
                                "registered=1 cursor=none icon=none"}),
    [](const ::testing::TestParamInfo<ClassCase>& param) { return std::string(param.param.name); });

}  // namespace
