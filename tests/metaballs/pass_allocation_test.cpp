// A surface pass allocates no memory: every global operator new of this binary is
// counted (tests/support/allocation_counter.h), and a pass must leave the count unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "app/scene_sources.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/culled_pass.h"
#include "metaballs/null_receiver.h"
#include "tests/support/allocation_counter.h"

namespace {

TEST(PassAllocation, APassAllocatesNothing)
{
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    metaballs::NullReceiver none;
    SmoothColorOn();
    for (int quality : {MB_MINQUALITY, MB_BASEQUALITY, MB_MAXQUALITY}) {
        ball.InitMetaBall(quality);
        const long before = testing_support::allocationCount();
        ball.Draw(scene.span(), none);
        ball.Draw(scene.span(), none);
        metaballs::drawCulledSurface(scene.span(), quality, none);
        EXPECT_EQ(testing_support::allocationCount(), before) << "quality " << quality;
        EXPECT_GT(NumTriangles, 0);
    }
    // The direct evaluation, taken for more sources than the separated one holds.
    std::unique_ptr<TMetaSphere> many[40];
    TMetaBall* manySources[40];
    for (int i = 0; i < 40; ++i) {
        many[i] = std::make_unique<TMetaSphere>(GLVector(0.04 * i - 0.8, 0, 0), 0.05f);
        manySources[i] = many[i].get();
    }
    const long before = testing_support::allocationCount();
    ball.Draw(manySources, none);
    EXPECT_EQ(testing_support::allocationCount(), before);
    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    EXPECT_GT(testing_support::allocationCount(), before);
    SmoothColorOff();
}

}  // namespace
