/*
 * Finds a title bar and the client area under it by comparing a picture of the screen with one of
 * the bare desktop, pixel by pixel. titleBarAbove starts from known content and walks up;
 * clientAreaBelowBar starts from a window's whole frame and walks down. The functions keep no
 * state. Results are in screen coordinates, while loops index images, so an image's origin is
 * subtracted going in and added coming out; clientAreaBelowBar does neither and needs pictures
 * that begin at 0,0.
 */
#include "testing_support/title_bar.h"

#include <algorithm>

#include "testing_support/settled_picture.h"
#include "testing_support/wait.h"

namespace testing_support {
namespace {

// A bar's row is this much unlike the desktop, and of its colour over a stretch at its left end,
// clear of the caption and the buttons.
constexpr double kUnlikeDesktopShare = 0.9;
// Offsets from the bar's left edge: columns 4 to 11 of a row.
constexpr Rect kLeftEnd{4, 0, 8, 1};
// Letters stand out from the bar by more than this in some channel.
constexpr int kCaptionContrast = 64;
// libdecor's buttons are this wide, the close button the last of them.
constexpr int kCloseButtonWidth = 32;
// No title bar is narrower, or taller.
constexpr int kNarrowestBar = 100;
constexpr int kTallestBar = 64;

// `left` and `top` are image coordinates, and the caller sees to it that `part` fits there.
bool matchesAt(const Image& screen, const Image& part, int left, int top)
{
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (screen.pixel(left + x, top + y) != part.pixel(x, y))
                return false;
    return true;
}

// A shadow over the desktop: each channel the desktop's, darkened by one factor.
bool darkensDesktop(Rgb shown, Rgb desktop)
{
    const int channels[3][2] = {{shown.r, desktop.r}, {shown.g, desktop.g}, {shown.b, desktop.b}};
    // With no channel bright enough to compare, most - least stays at -1 and the pixel counts as
    // darkened. Otherwise the ratios must agree: 200,100,50 shown as 100,50,25 gives 0.5 three
    // times and passes; shown as 100,80,25 it spreads from 0.5 to 0.8 and fails.
    double least = 1.0;
    double most = 0.0;
    for (const auto& [on, under] : channels) {
        if (on > under + 2)
            return false;
        // In a dark channel one level moves the ratio too far: at 4 it is 0.25, more than the
        // spread allowed below.
        if (under > 16) {
            least = std::min(least, static_cast<double>(on) / under);
            most = std::max(most, static_cast<double>(on) / under);
        }
    }
    return most - least < 0.15;
}

}  // namespace

std::optional<Point> findPicture(const Image& screen, const Image& part)
{
    // An empty part has no pixel to differ and would match at the first place tried.
    if (part.empty())
        return std::nullopt;
    for (int top = 0; top + part.height() <= screen.height(); ++top)
        for (int left = 0; left + part.width() <= screen.width(); ++left)
            if (matchesAt(screen, part, left, top))
                return Point{screen.origin().x + left, screen.origin().y + top};
    return std::nullopt;
}

TitleBar titleBarAbove(const Image& screen, Rect content, const Image& desktop)
{
    TitleBar bar;
    const int left = content.x - screen.origin().x;
    const int bottom = content.y - screen.origin().y;
    if (content.width <= 0 || bottom <= 0)
        return bar;
    // Taken from the row touching the content before it is known whether a bar is there, so
    // `color` is set even when `area` ends up with no height.
    bar.color = screen.pixel(left + kLeftEnd.x, bottom - 1);
    const auto barRow = [&](int y) {
        long unlikeDesktop = 0;
        for (int x = left; x < left + content.width; ++x) {
            // The two pictures may have different origins, so the pixel goes through screen
            // coordinates: row 10 of a picture starting at 36 is row 46 of a desktop starting at
            // 0.
            const int onScreenX = screen.origin().x + x - desktop.origin().x;
            const int onScreenY = screen.origin().y + y - desktop.origin().y;
            unlikeDesktop += screen.pixel(x, y) != desktop.pixel(onScreenX, onScreenY);
        }
        return unlikeDesktop >= kUnlikeDesktopShare * content.width &&
               countPixels(screen, Rect{left + kLeftEnd.x, y, kLeftEnd.width, 1}, near(bar.color)) ==
                   kLeftEnd.width;
    };
    // Stops at the first row that fails, at the picture's top or after 64 rows.
    int top = bottom;
    while (top > 0 && bottom - top < kTallestBar && barRow(top - 1)) --top;
    bar.area = Rect{content.x, screen.origin().y + top, content.width, bottom - top};
    // In image coordinates, unlike `area`. For content 400 wide these are its columns 100 to 299,
    // away from the buttons at the right end.
    const Rect middle{left + content.width / 4, top, content.width / 2, bottom - top};
    bar.captionPixels = countPixels(screen, middle, notNear(bar.color, kCaptionContrast));
    return bar;
}

TitleBar settledTitleBarAbove(InputDriver& input, Rect content, const Image& desktop)
{
    const int top = std::max(content.y - kTallestBar, 0);
    // Includes the content's first row: for content at y 100 the band is rows 36 to 100, which
    // puts `bottom` at 64 in titleBarAbove.
    const Rect band{content.x, top, content.width, content.y + 1 - top};
    SettleOptions options;
    options.interval = std::chrono::milliseconds(100);
    return titleBarAbove(settledPicture([&] { return input.grab(band); }, options), content, desktop);
}

Rect clientAreaBelowBar(const Image& screen, const Image& desktop, Rect frame)
{
    const int left = std::max(frame.x, 0);
    const int right = std::min(frame.right(), screen.width());
    for (int y = std::max(frame.y - kTallestBar, 0); y < frame.bottom(); ++y) {
        int runX = 0;
        int runWidth = 0;
        for (int x = left; x < right;) {
            int end = x;
            while (end < right && screen.pixel(end, y) == screen.pixel(x, y) &&
                   screen.pixel(end, y) != desktop.pixel(end, y))
                ++end;
            if (end - x > runWidth)
                runX = x, runWidth = end - x;
            // A desktop pixel ends its run at once with end == x; the step of one keeps the loop
            // moving.
            x = std::max(end, x + 1);
        }
        if (runWidth < kNarrowestBar)
            continue;
        const Rgb bar = screen.pixel(runX + kLeftEnd.x, y);
        int contentTop = y;
        while (contentTop < frame.bottom() && contentTop - y <= kTallestBar &&
               countPixels(screen, Rect{runX + kLeftEnd.x, contentTop, kLeftEnd.width, 1}, near(bar)) ==
                   kLeftEnd.width)
            ++contentTop;
        // One colour for more than 64 rows, or down to the frame's end, is no bar but the window's
        // own content.
        if (contentTop - y > kTallestBar || contentTop >= frame.bottom())
            return frame;
        // The shadow below: rows nearly all a darkening of the desktop.
        int bottom = frame.bottom();
        const auto shadowRow = [&](int row) {
            long dark = 0;
            for (int x = runX; x < runX + runWidth; ++x)
                dark += darkensDesktop(screen.pixel(x, row), desktop.pixel(x, row));
            return dark >= kUnlikeDesktopShare * runWidth;
        };
        while (bottom > contentTop + 1 && shadowRow(bottom - 1)) --bottom;
        // The bar's run gives the left edge and width, which leaves out the shadow at the sides.
        return Rect{runX, contentTop, runWidth, bottom - contentTop};
    }
    return frame;
}

Point closeButton(const TitleBar& bar)
{
    // For a bar ending at x 500 this is x 484.
    return Point{bar.area.right() - kCloseButtonWidth / 2, bar.area.y + bar.area.height / 2};
}

bool roomForBarAbove(InputDriver& input, Rect content)
{
    constexpr unsigned long kSuper = 0xffeb;
    constexpr int kRoomAbove = 32;
    if (content.y >= kRoomAbove)
        return true;
    const Point from = content.center();
    // Super must be down before the drag's button press and up only after its release, or the
    // program under the pointer would get the drag.
    input.keyPress(kSuper);
    input.drag(from.x, from.y, from.x, from.y + 4 * kRoomAbove);
    input.keyRelease(kSuper);
    input.moveOffEveryWindow();
    return false;
}

bool pointAt(InputDriver& input, Point point)
{
    const Rect around{point.x - 8, point.y - 8, 16, 16};
    // Grabbed before the move, since the wait looks for a change from it. If nothing in the square
    // changes, the result is false after waitUntil's 30 seconds.
    const Image before = input.grab(around);
    return input.moveTo(point.x, point.y) &&
           waitUntil([&] { return differenceCount(input.grab(around), before) > 0; });
}

}  // namespace testing_support
