// The table under the core: a backend may leave the optional slots empty and the core copes;
// one that leaves a required slot empty is refused at once, naming the slot, instead of
// crashing at the first call that needs it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/backend.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/null/null_backend.h"

namespace {

using platform::core::Backend;

TEST(BackendTableTest, OptionalSlotsMayStayEmpty)
{
    static Backend sparse = platform::core::nullBackend();
    sparse.windowManagerRunning = nullptr;
    sparse.builtInCursor = nullptr;
    sparse.declaredIconFile = nullptr;
    platform::core::useBackend(sparse);
    setenv("XCURSOR_PATH", "/nonexistent", 1);
    EXPECT_FALSE(platform::windowManagerRunning());
    EXPECT_EQ(platform::loadIconFromFile("absent.ico"), 0u);
    EXPECT_NE(platform::loadSystemCursor(platform::IDC_WAIT), 0u) << "a drawn arrow without a theme";
    unsetenv("XCURSOR_PATH");
    platform::null::install();
}

TEST(BackendTableDeathTest, AnEmptyRequiredSlotIsNamed)
{
    static Backend broken = platform::core::nullBackend();
    broken.swapBuffers = nullptr;
    EXPECT_DEATH(platform::core::useBackend(broken),
                 "the null backend leaves its required slot swapBuffers empty");
}

}  // namespace
