// Cursor and icon files on Windows: the system's own loaders read them (LoadCursorFromFileA,
// LoadImageA), each taking the picture of the size the system uses; only regular files reach
// them; icons made from several pictures take the first one's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/LumoraCursorFile.h"
#include "platform/cursor.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

// After the platform's headers, whose names it would otherwise turn into its macros.
#include <windows.h>

namespace {

using bitmap_tests::IconEntrySpec;

IconEntrySpec squareEntry(std::int32_t side)
{
    IconEntrySpec e;
    e.picture.width = side;
    e.picture.height = side;
    e.picture.pixels.assign(std::size_t(side) * std::size_t(side), 0x204080);
    e.mask.assign(e.picture.pixels.size(), false);
    e.hotX = 3;
    e.hotY = 4;
    return e;
}

class CursorFilesTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(bitmap_tests::writeFile(path, bytes));
        return path;
    }
    bitmap_tests::TempDir dir_;
};

TEST_F(CursorFilesTest, TheDesktopCursorSizeIsTheSystems)
{
    EXPECT_EQ(platform::desktopCursorSize(), GetSystemMetrics(SM_CXCURSOR));
}

TEST_F(CursorFilesTest, ACursorFileGivesThePictureOfTheSystemsSize)
{
    const int side = platform::desktopCursorSize();
    const std::string path =
        write("sizes.cur",
              bitmap_tests::buildIconFile(2, {squareEntry(16), squareEntry(side), squareEntry(side * 2)}));
    const platform::CursorHandle cursor = lumora::loadCursorFile(path.c_str());
    ASSERT_NE(cursor, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, side);
    EXPECT_EQ(h, side);
    EXPECT_TRUE(platform::destroyCursor(cursor));
}

TEST_F(CursorFilesTest, AnIconFileGivesThePictureOfTheSystemsIconSize)
{
    const int side = GetSystemMetrics(SM_CXICON);
    const std::string path = write(
        "sizes.ico", bitmap_tests::buildIconFile(1, {squareEntry(16), squareEntry(side), squareEntry(64)}));
    const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
    ASSERT_NE(icon, 0u);
    int w = 0;
    ASSERT_TRUE(platform::getCursorSize(icon, &w, nullptr));
    EXPECT_EQ(w, side);
    EXPECT_TRUE(platform::destroyIcon(icon));
}

TEST_F(CursorFilesTest, AnIconOfSeveralPicturesHasTheFirstOnesSize)
{
    const std::vector<std::uint32_t> large(48 * 48, 0xFF336699);
    const std::vector<std::uint32_t> small(16 * 16, 0xFF996633);
    const platform::IconImage images[] = {{48, 48, large.data()}, {16, 16, small.data()}};
    const platform::IconHandle icon = platform::createIconFromImages(images, 2);
    ASSERT_NE(icon, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(icon, &w, &h));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(platform::destroyIcon(icon));

    const platform::IconImage broken[] = {{48, 48, large.data()}, {16, 16, nullptr}};
    EXPECT_EQ(platform::createIconFromImages(broken, 2), 0u);
    EXPECT_EQ(platform::createIconFromImages(images, 0), 0u);
    EXPECT_EQ(platform::createIconFromImages(nullptr, 1), 0u);
}

// A device or a folder never reaches the system's loaders (a device may never end).
TEST_F(CursorFilesTest, WhatIsNoRegularFileOrNoPictureGivesNothing)
{
    for (const std::string& path : {std::string("NUL"), dir_.path(), dir_.file("absent.cur"),
                                    write("garbage.ico", {0, 0, 1, 0, 1, 0, 9, 9})}) {
        EXPECT_EQ(platform::loadCursorFromFile(path.c_str()), 0u) << path;
        EXPECT_EQ(platform::loadIconFromFile(path.c_str()), 0u) << path;
        EXPECT_EQ(lumora::loadCursorFile(path.c_str()), 0u) << path;
        EXPECT_EQ(lumora::loadIconFile(path.c_str()), 0u) << path;
    }
}

}  // namespace
