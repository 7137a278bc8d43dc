// The swap interval a program asks the GL driver for, and how the driver's extension lists are
// read to know whether it can be asked at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl_context.h"
#include "platform/gl_extension_list.h"

namespace {

TEST(SwapIntervalTest, OneRefreshUnlessTheEnvironmentAsksForAnotherCount)
{
    struct Case {
        const char* value;  // null: unset
        int interval;
    };
    // A value counts when it is nothing but decimal digits and lies between 0 and 16. Signs,
    // spaces, letters, an empty text, 17 and a number too long for an integer all fall back to 1.
    const Case cases[] = {
        {nullptr, 1}, {"", 1},  {"0", 0},  {"1", 1},  {"2", 2},  {"16", 16}, {"17", 1},
        {"-1", 1},    {"x", 1}, {"1x", 1}, {" 0", 1}, {"+0", 1}, {"0x0", 1}, {"99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        if (c.value == nullptr)
            unsetenv("LUMORA_SWAP_INTERVAL");
        else
            setenv("LUMORA_SWAP_INTERVAL", c.value, 1);
        EXPECT_EQ(platform::swapIntervalRequest(), c.interval);
    }
    // The environment belongs to the whole process, so the last value would otherwise reach the
    // tests that run after this one.
    unsetenv("LUMORA_SWAP_INTERVAL");
}

TEST(SwapIntervalTest, ExtensionListsNameWholeExtensionsOnly)
{
    struct Case {
        const char* list;
        bool listed;
    };
    // A match must be bounded by a space or an end of the list on both sides. In the fifth case
    // the name first appears as the start of a longer one, so the search has to go on past that
    // spot.
    const Case cases[] = {
        {"GLX_EXT_swap_control", true},
        {"GLX_ARB_multisample GLX_EXT_swap_control GLX_MESA_query_renderer", true},
        {"GLX_ARB_multisample GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control_tear", false},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control ", true},
        {"XGLX_EXT_swap_control", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list == nullptr ? "null" : c.list);
        EXPECT_EQ(platform::extensionListed(c.list, "GLX_EXT_swap_control"), c.listed);
    }
}

}  // namespace
