// The display lists the web build keeps itself: names handed out and freed as the GL hands
// them, calls recorded only between glNewList and glEndList, and the GL's refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/web/display_list_store.h"

namespace {

using platform::web::DisplayListStore;
using platform::web::ListCall;
using platform::web::ListOp;

TEST(DisplayListStoreTest, NamesAreRunsOfUnusedOnes)
{
    DisplayListStore store;
    EXPECT_EQ(store.generate(0), 0u);
    EXPECT_EQ(store.generate(-3), 0u);
    EXPECT_EQ(store.generate(1), 1u);
    // The framework's 256 text lists after its empty one.
    EXPECT_EQ(store.generate(256), 2u);
    EXPECT_TRUE(store.isList(257));
    EXPECT_FALSE(store.isList(258));
    EXPECT_FALSE(store.isList(0));

    // A freed run is handed out again, but only where it is long enough.
    store.remove(10, 5);
    EXPECT_FALSE(store.isList(10));
    EXPECT_FALSE(store.isList(14));
    EXPECT_TRUE(store.isList(15));
    EXPECT_EQ(store.generate(6), 258u);
    EXPECT_EQ(store.generate(5), 10u);
    // Names that are no lists are passed over; a range past the last name stops there.
    store.remove(1000, 10);
    store.remove(std::numeric_limits<std::uint32_t>::max() - 1, 10);
    EXPECT_TRUE(store.isList(1));
}

TEST(DisplayListStoreTest, CallsAreRecordedBetweenNewListAndEndList)
{
    DisplayListStore store;
    const std::uint32_t list = store.generate(2);
    EXPECT_TRUE(store.executing());
    EXPECT_FALSE(store.recording());
    ASSERT_NE(store.calls(list), nullptr);
    EXPECT_TRUE(store.calls(list)->empty());
    EXPECT_EQ(store.calls(list + 2), nullptr);

    ASSERT_TRUE(store.open(list, false));
    EXPECT_TRUE(store.recording());
    EXPECT_FALSE(store.executing());
    store.record(ListCall{ListOp::Begin, 4, {}});
    store.record(ListCall{ListOp::Vertex, 0, {1, 2, 3, 0}});
    store.record(ListCall{ListOp::End, 0, {}});
    // No list is begun inside another, and none is named 0.
    EXPECT_FALSE(store.open(list + 1, false));
    ASSERT_TRUE(store.close());
    EXPECT_FALSE(store.close());
    ASSERT_EQ(store.calls(list)->size(), 3u);
    EXPECT_EQ(store.calls(list)->at(1).op, ListOp::Vertex);
    EXPECT_EQ(store.calls(list)->at(1).v[2], 3.0f);
    EXPECT_TRUE(store.calls(list + 1)->empty());
    EXPECT_FALSE(store.open(0, false));

    // Recording a list anew replaces its calls; compiled and executed, the calls take effect too.
    ASSERT_TRUE(store.open(list, true));
    EXPECT_TRUE(store.executing());
    store.record(ListCall{ListOp::Translate, 0, {0.5f, 0, 0, 0}});
    ASSERT_TRUE(store.close());
    ASSERT_EQ(store.calls(list)->size(), 1u);
    EXPECT_EQ(store.calls(list)->front().op, ListOp::Translate);

    // glNewList of a name glGenLists did not give makes it a list.
    ASSERT_TRUE(store.open(500, false));
    ASSERT_TRUE(store.close());
    EXPECT_TRUE(store.isList(500));
}

}  // namespace
