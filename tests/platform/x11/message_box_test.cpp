// The message box on an X server beyond what every window system shows of it (the conformance
// suite, tests/platform/conformance, runs those cases here too): its hints and place, its fonts
// and text encodings, the window manager's close, the keyboard layouts and a lost server. It runs
// in a child process with its own display connection while the test finds it on the screen,
// types and clicks through XTest, and reads the answer from the child's exit code.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/message_box.h"
#include "platform/x11/window_properties.h"
#include "testing_support/testing_support.h"
#include "tests/platform/painted_box.h"
#include "tests/platform/shown_box.h"
#include "tests/support/temp_dir.h"

namespace ts = testing_support;
using namespace std::chrono_literals;

namespace {

using platform_test::ShownBox;

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kQuestionCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;

class MessageBoxTest : public platform_test::MessageBoxFixture {
protected:
    void SetUp() override
    {
        platform_test::MessageBoxFixture::SetUp();
        ASSERT_TRUE(x_.ok()) << "no X display";
    }

    Display* display() const { return x_.display(); }
    // The box's own X window, for what only X tells of it.
    Window windowOf(const ShownBox& box) const
    {
        return ts::findWindowByTitle(display(), box.caption(), 0ms).value_or(0);
    }

    ts::XConnection x_;
};

// The letters answer by the character their key types, so on a layout that puts S and N
// elsewhere they are where that layout has them.
TEST_F(MessageBoxTest, TheLettersAnswerOnEachKeyboardLayout)
{
    struct LetterCase {
        KeySym key;
        int answer;
    };
    const LetterCase letters[] = {{XK_s, platform::IDYES}, {XK_n, platform::IDNO}};
    for (const char* layout : {"us", "us -variant dvorak"}) {
        const std::string command = std::string("setxkbmap ") + layout;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // A connection opened now reads the new layout's key map.
        ts::XConnection typist;
        ts::XTestInput keys(typist.display());
        for (const LetterCase& letter : letters) {
            SCOPED_TRACE(std::string(layout) + ": " + XKeysymToString(letter.key));
            ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion);
            ASSERT_TRUE(box.appear());
            ASSERT_TRUE(keys.keyTap(letter.key));
            EXPECT_EQ(box.answer(), letter.answer);
        }
    }
    ASSERT_EQ(std::system("setxkbmap us"), 0);
}

// As Windows draws a mnemonic: a line under the answering letter only, below the label's
// glyphs, so the lowest row of the label's ink is that line and lies under its first letter.
TEST_F(MessageBoxTest, EachAnsweringLetterIsUnderlined)
{
    ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "Si" : "No");
        // Inside the border, which is blue on the focused button.
        const ts::Rect inner{buttons[i].x + 3, buttons[i].y + 3, buttons[i].width - 6, buttons[i].height - 6};
        const ts::Image face = ts::grabRect(display(), inner);
        const auto ink = ts::boundingBox(face, ts::darkerThan(100));
        ASSERT_TRUE(ink) << ts::saveArtifact(face, "message-box-button");
        const int bottom = ink->y + ink->height - 1;
        const auto line = ts::boundingBox(face, {0, bottom, face.width(), 1}, ts::darkerThan(100));
        ASSERT_TRUE(line);
        EXPECT_EQ(ts::countPixels(face, *line, ts::darkerThan(100)), line->width) << "one unbroken line";
        EXPECT_GE(line->width * 4, ink->width) << "as wide as a letter";
        EXPECT_LE(line->x + line->width, ink->x + ink->width * 3 / 4)
            << "under the first letter only: " << ts::saveArtifact(face, "message-box-button");
    }
}

TEST_F(MessageBoxTest, ClosingAnOkBoxAnswersOk)
{
    ShownBox direct(*input_, "Errore", "Error", platform::MB_OK);
    ASSERT_TRUE(direct.appear());
    ts::sendDeleteWindow(display(), windowOf(direct));
    EXPECT_EQ(direct.answer(), platform::IDOK);

    if (x_.windowManagerRunning()) {
        ShownBox throughManager(*input_, "Errore", "Error", platform::MB_OK);
        ASSERT_TRUE(throughManager.appear());
        std::vector<std::string> actions;
        ASSERT_TRUE(ts::waitUntil([&] {
            return !(actions = ts::netWmAllowedActions(display(), windowOf(throughManager))).empty();
        }));
        EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), actions.end());
        ts::requestCloseThroughWindowManager(display(), windowOf(throughManager));
        EXPECT_EQ(throughManager.answer(), platform::IDOK);
    }
}

TEST_F(MessageBoxTest, ABoxDestroyedFromOutsideEndsWithoutAnAnswer)
{
    const std::pair<unsigned, int> cases[] = {{kYesNoQuestion, 0}, {platform::MB_OK, platform::IDOK}};
    for (const auto& [type, answer] : cases) {
        SCOPED_TRACE(type);
        ShownBox box(*input_, kQuestion, kQuestionCaption, type);
        ASSERT_TRUE(box.appear());
        // Keep it busy redrawing while it goes away, so requests race with the destruction.
        const std::vector<ts::Rect> buttons = box.buttons();
        ASSERT_TRUE(input_->moveTo(buttons[0].center().x, buttons[0].center().y));
        XDestroyWindow(display(), windowOf(box));
        XSync(display(), False);
        ASSERT_TRUE(input_->moveTo(buttons[0].x - 30, buttons[0].y));
        EXPECT_EQ(box.answer(), answer);
    }
}

TEST_F(MessageBoxTest, ShowsCaptionTextAndQuestionIconAsAFixedDialogAtTheCentre)
{
    ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const Window window = windowOf(box);
    EXPECT_EQ(ts::windowTitle(display(), window), kQuestionCaption);

    const std::vector<std::string> types = ts::netWmWindowType(display(), window);
    EXPECT_EQ(types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_EQ(ts::transientFor(display(), window), static_cast<Window>(None));
    const ts::Rect area = box.area();
    const std::optional<ts::SizeLimits> limits = ts::sizeLimits(display(), window);
    ASSERT_TRUE(limits) << "no fixed size";
    EXPECT_EQ(limits->minWidth, area.width);
    EXPECT_EQ(limits->maxWidth, area.width);
    EXPECT_EQ(limits->minHeight, area.height);
    EXPECT_EQ(limits->maxHeight, area.height);
    if (x_.windowManagerRunning()) {
        // Fixed size: the window manager offers neither resizing nor maximising. (Openbox keeps
        // its close and minimise actions whatever the Motif hints say.)
        std::vector<std::string> actions;
        ASSERT_TRUE(
            ts::waitUntil([&] { return !(actions = ts::netWmAllowedActions(display(), window)).empty(); }));
        const auto offers = [&](const char* action) {
            return std::find(actions.begin(), actions.end(), action) != actions.end();
        };
        EXPECT_TRUE(offers("_NET_WM_ACTION_MOVE"));
        for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"}) {
            EXPECT_FALSE(offers(action)) << action;
        }
    }
    // Centred, give or take a frame's decorations.
    const ts::Point centre = area.center();
    EXPECT_NEAR(centre.x, x_.screenWidth() / 2, 30);
    EXPECT_NEAR(centre.y, x_.screenHeight() / 2, 30);

    const ts::Image image = box.picture();
    ts::saveArtifact(image, "message_box_question");
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const int bodyHeight = buttons[0].y - area.y - 12;
    const ts::Rect body{0, 0, image.width(), bodyHeight};
    // Dark text in the body, and a blue question icon at its left.
    EXPECT_GT(ts::countPixels(image, body, ts::darkerThan(80)), 150);
    const auto blue = [](ts::Rgb c) { return c.b > 150 && c.r < 100 && c.b > c.g + 40; };
    const std::optional<ts::Rect> icon = ts::boundingBox(image, body, blue);
    ASSERT_TRUE(icon) << "no question icon";
    EXPECT_GE(icon->width, 24);
    EXPECT_LE(icon->width, 40);
    const std::optional<ts::Rect> text = ts::boundingBox(image, body, ts::darkerThan(80));
    ASSERT_TRUE(text);
    EXPECT_GT(text->x, icon->right()) << "the text must stand right of the icon";
    // The white question mark inside the icon.
    EXPECT_GT(ts::countPixels(image, *icon, ts::brighterThan(200)), 10);
    // Each button shows its label in dark text.
    for (const ts::Rect& button : buttons) {
        EXPECT_GT(ts::countPixels(ts::grabRect(display(), button), ts::darkerThan(80)), 15);
    }

    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

// The box is painted at the whole multiples of 96 in the desktop's Xft.dpi resource, read as its
// connection opens: the core's picture at that scale, pixel for pixel, answered by a click where
// its button is drawn.
TEST_F(MessageBoxTest, TheBoxFollowsTheDesktopsDotsPerInch)
{
    struct DpiCase {
        const char* dpi;
        int scale;
    };
    for (const DpiCase& c : {DpiCase{"144", 1}, DpiCase{"192", 2}}) {
        SCOPED_TRACE(c.dpi);
        const std::string merge = std::string("echo 'Xft.dpi: ") + c.dpi + "' | xrdb -merge";
        ASSERT_EQ(std::system(merge.c_str()), 0);
        struct Resources {
            ~Resources() { std::system("xrdb -remove"); }
        } const restore;
        const ts::Image painted = platform_test::paintedBoxAt(c.scale, x_.screenWidth(), x_.screenHeight(),
                                                              kQuestion, kQuestionCaption, kYesNoQuestion);
        ASSERT_FALSE(painted.empty());
        ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion);
        ASSERT_TRUE(box.appear());
        EXPECT_TRUE(platform_test::samePicture(box.picture(), painted, "message-box-dpi"));
        const std::vector<ts::Rect> buttons = box.buttons();
        ASSERT_EQ(buttons.size(), 2u);
        ASSERT_TRUE(input_->click(buttons[1].center().x, buttons[1].center().y));
        EXPECT_EQ(box.answer(), platform::IDNO);
    }
}

TEST_F(MessageBoxTest, SizesToItsTextAndShowsNoIconWithoutTheFlag)
{
    ShownBox oneLine(*input_, "Una riga", "Una", platform::MB_OK);
    ASSERT_TRUE(oneLine.appear());
    const ts::Rect small = oneLine.area();
    const ts::Image image = oneLine.picture();
    const auto blue = [](ts::Rgb c) { return c.b > 150 && c.r < 100 && c.b > c.g + 40; };
    EXPECT_EQ(ts::countPixels(image, {0, 0, image.width(), image.height() / 2}, blue), 0);
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(oneLine.answer(), platform::IDOK);

    const std::string longLines =
        "Prima riga di un messaggio piuttosto lungo, scritta per allargare la finestra\n"
        "seconda riga\n"
        "terza riga con è, ü e €";
    ShownBox threeLines(*input_, longLines, "Tre", platform::MB_OK);
    ASSERT_TRUE(threeLines.appear());
    const ts::Rect large = threeLines.area();
    EXPECT_GT(large.width, small.width + 200);
    EXPECT_GT(large.height, small.height + 25);
    // The text block is about three times as tall as one line.
    const ts::Image text = threeLines.picture();
    ts::saveArtifact(text, "message_box_three_lines");
    // Above the footer, which is the button's height and its padding.
    const auto body = [](const ts::Image& i) { return ts::Rect{0, 0, i.width(), i.height() - 55}; };
    const std::optional<ts::Rect> oneBlock = ts::boundingBox(image, body(image), ts::darkerThan(80));
    const std::optional<ts::Rect> threeBlock = ts::boundingBox(text, body(text), ts::darkerThan(80));
    ASSERT_TRUE(oneBlock && threeBlock);
    EXPECT_GT(threeBlock->height, 5 * oneBlock->height / 2);
    EXPECT_LT(threeBlock->height, 4 * oneBlock->height);
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(threeLines.answer(), platform::IDOK);
}

TEST_F(MessageBoxTest, NonUtf8TextIsReadAsWindows1252)
{
    // "non è stata" with è as the single byte 0xE8, as the framework's messages spell it.
    ShownBox latin(*input_, "non \xE8 stata", "Latin", platform::MB_OK);
    ASSERT_TRUE(latin.appear());
    const ts::Image shown = latin.picture();
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(latin.answer(), platform::IDOK);

    ShownBox utf8(*input_, "non \xC3\xA8 stata", "Utf8", platform::MB_OK);
    ASSERT_TRUE(utf8.appear());
    const ts::Image expected = utf8.picture();
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(utf8.answer(), platform::IDOK);
    EXPECT_EQ(ts::differenceCount(shown, expected), 0);
}

TEST_F(MessageBoxTest, TheBytesWindows1252LeavesUndefinedAreControlCharactersAndShowNothing)
{
    // Windows reads 0x81, 0x8D, 0x8F, 0x90 and 0x9D as the C1 controls of the same number, as the
    // text lists do; like other control characters they are not drawn.
    ShownBox undefined(*input_,
                       "ab\x81\x8D\x8F\x90\x9D"
                       "cd",
                       "Bytes", platform::MB_OK);
    ASSERT_TRUE(undefined.appear());
    const ts::Image shown = undefined.picture();
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(undefined.answer(), platform::IDOK);

    ShownBox plain(*input_, "abcd", "Bytes", platform::MB_OK);
    ASSERT_TRUE(plain.appear());
    const ts::Image expected = plain.picture();
    ASSERT_TRUE(input_->keyTap(XK_Return));
    EXPECT_EQ(plain.answer(), platform::IDOK);
    EXPECT_EQ(ts::differenceCount(shown, expected), 0)
        << ts::saveArtifact(shown, "message_box_undefined_bytes");
}

// _MOTIF_WM_HINTS as a window manager reads it.
std::optional<platform::x11::MotifWmHints> motifHints(Display* display, Window window)
{
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<platform::x11::MotifWmHints> hints;
    if (XGetWindowProperty(display, window, atom, 0, 5, False, atom, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == atom && format == 32 && count == 5) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            hints.emplace();
            hints->flags = values[0];
            hints->functions = values[1];
            hints->decorations = values[2];
        }
        XFree(data);
    }
    return hints;
}

TEST_F(MessageBoxTest, TheQuestionOffersNoCloseButtonWhileANoticeDoes)
{
    using namespace platform::x11::motif;
    struct HintsCase {
        const char* name;
        unsigned type;
        unsigned long functions;
        unsigned long decorations;
    };
    const HintsCase cases[] = {
        {"Yes/No", kYesNoQuestion, kFunctionMove, kDecorBorder | kDecorTitle},
        {"OK", platform::MB_OK, kFunctionMove | kFunctionClose, kDecorBorder | kDecorTitle | kDecorMenu},
    };
    for (const HintsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBox box(*input_, kQuestion, kQuestionCaption, c.type);
        ASSERT_TRUE(box.appear());
        const std::optional<platform::x11::MotifWmHints> hints = motifHints(display(), windowOf(box));
        ASSERT_TRUE(hints) << "no Motif hints";
        // Both fields are read: left out, either means "everything".
        EXPECT_EQ(hints->flags, kHintsFunctions | kHintsDecorations);
        EXPECT_EQ(hints->functions, c.functions) << "neither resizing, minimising nor maximising";
        EXPECT_EQ(hints->decorations, c.decorations);
        EXPECT_EQ(ts::netWmWindowType(display(), windowOf(box)),
                  std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
        ASSERT_TRUE(input_->keyTap(XK_Return));
        EXPECT_EQ(box.answer(), c.type == platform::MB_OK ? platform::IDOK : platform::IDYES);
    }
}

// A fontconfig configuration without a single font: Xft finds none.
constexpr const char* kNoFontsConfig = LUMORA_NO_FONTS_CONF;

TEST_F(MessageBoxTest, WithoutAnyXftFontTheBoxWritesWithACoreFont)
{
    ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion, {{"FONTCONFIG_FILE", kNoFontsConfig}});
    ASSERT_TRUE(box.appear());
    const ts::Image image = box.picture();
    ts::saveArtifact(image, "message_box_core_font");
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Rect area = box.area();
    const ts::Rect body{0, 0, image.width(), buttons[0].y - area.y - 12};
    EXPECT_GT(ts::countPixels(image, body, ts::darkerThan(80)), 100) << "no text";
    const auto blue = [](ts::Rgb c) { return c.b > 150 && c.r < 100 && c.b > c.g + 40; };
    EXPECT_TRUE(ts::boundingBox(image, body, blue)) << "no question icon";
    for (const ts::Rect& button : buttons) {
        EXPECT_GT(ts::countPixels(ts::grabRect(display(), button), ts::darkerThan(80)), 10) << "no label";
    }
    ASSERT_TRUE(input_->click(buttons[1].center().x, buttons[1].center().y));
    const ts::ProcessResult result = box.end();
    EXPECT_TRUE(result.exitedWith(platform::IDNO)) << result.err;
    EXPECT_EQ(result.err, "");
}

// An X server of the test's own, which it can take away from under a client.
class DisposableServer {
public:
    bool start()
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            server_ = std::make_unique<ts::ChildProcess>();
            name_ = ":" + std::to_string(300 + (static_cast<int>(getpid()) * 7 + attempt * 97 + 51) % 600);
            const std::vector<std::string> arguments{name_, "-nolisten", "tcp", "-screen", "0", "800x600x24"};
            if (!server_->start("Xvfb", ts::ProcessOptions{arguments, {}})) {
                return false;
            }
            // A display number in use makes the server give up at once; then try another.
            if (ts::waitUntil([&] { return !server_->running() || connect(); }) && connection_) {
                return true;
            }
        }
        return false;
    }

    const std::string& name() const { return name_; }
    Display* display() const { return connection_->display(); }

    // Ends the server; the test's own connection is closed first, as Xlib would end the test
    // on its loss.
    void kill()
    {
        connection_.reset();
        server_->kill(SIGKILL);
        server_->wait();
    }

private:
    bool connect()
    {
        auto connection = std::make_unique<ts::XConnection>(name_.c_str());
        if (!connection->ok()) {
            return false;
        }
        connection_ = std::move(connection);
        return true;
    }

    std::unique_ptr<ts::ChildProcess> server_;
    std::unique_ptr<ts::XConnection> connection_;
    std::string name_;
};

TEST(MessageBoxLostServerTest, LosingTheServerUnderTheBoxEndsWithTheProgramsMessage)
{
    DisposableServer server;
    ASSERT_TRUE(server.start()) << "could not start an X server of the test's own";
    ts::ChildProcess child;
    ASSERT_TRUE(child.startFunction([name = server.name()] {
        setenv("DISPLAY", name.c_str(), 1);
        return platform::messageBox(kQuestion, kQuestionCaption, kYesNoQuestion);
    }));
    const std::optional<Window> box = ts::findWindowByTitle(server.display(), kQuestionCaption, 10s);
    ASSERT_TRUE(box) << "the box did not appear";
    ASSERT_TRUE(ts::waitUntil([&] { return ts::isViewable(server.display(), *box); }));
    server.kill();
    const ts::ProcessResult result = child.wait(10s);
    EXPECT_TRUE(result.exitedWith(1))
        << "exit " << result.exitCode << ", signal " << result.signal << ", " << result.err;
    EXPECT_NE(result.err.find("lumora: lost the connection to the X display \"" + server.name() + "\""),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("XIO"), std::string::npos) << "Xlib's own message: " << result.err;
}

TEST(MessageBoxWithoutDisplayTest, AnswersZeroAtOnce)
{
    for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
        SCOPED_TRACE(display != nullptr ? display : "DISPLAY unset");
        ts::ChildProcess child;
        ASSERT_TRUE(child.startFunction([display] {
            if (display == nullptr) {
                unsetenv("DISPLAY");
            } else {
                setenv("DISPLAY", display, 1);
            }
            return platform::messageBox(kQuestion, kQuestionCaption, kYesNoQuestion);
        }));
        const ts::ProcessResult result = child.wait(30s);
        EXPECT_TRUE(result.exitedWith(0)) << result.err;
        EXPECT_NE(result.err.find("lumora: cannot show the message box \"Video!\": "), std::string::npos)
            << result.err;
    }
}

// A TrueType file as bytes, with its tables found by tag.
class TrueTypeFile {
public:
    explicit TrueTypeFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool ok() const { return bytes_.size() > 12; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    std::uint32_t u16(std::size_t at) const { return std::uint32_t(bytes_[at]) << 8 | bytes_[at + 1]; }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    void put16(std::size_t at, std::uint32_t v)
    {
        bytes_[at] = std::uint8_t(v >> 8);
        bytes_[at + 1] = std::uint8_t(v);
    }
    // Offset and length of a table; 0, 0 when there is none.
    std::pair<std::size_t, std::size_t> table(const char* tag) const
    {
        for (std::uint32_t i = 0; i < u16(4); ++i) {
            const std::size_t record = 12 + 16 * std::size_t(i);
            if (std::equal(tag, tag + 4, bytes_.begin() + std::ptrdiff_t(record)))
                return {u32(record + 8), u32(record + 12)};
        }
        return {0, 0};
    }
    // Where each glyph starts in the glyph table, from the index table.
    std::vector<std::size_t> glyphOffsets() const
    {
        const std::size_t head = table("head").first;
        const std::size_t loca = table("loca").first;
        const std::size_t glyphs = u16(table("maxp").first + 4);
        const bool longOffsets = u16(head + 50) != 0;
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i <= glyphs; ++i)
            offsets.push_back(longOffsets ? u32(loca + 4 * i) : 2 * std::size_t(u16(loca + 2 * i)));
        return offsets;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

struct FontDamage {
    const char* name;
    std::function<void(TrueTypeFile&)> damage;
};

// A fontconfig configuration whose only font is a copy of DejaVu Sans, damaged as given.
std::string damagedFontConfiguration(const bitmap_tests::TempDir& dir, const FontDamage& damage)
{
    TrueTypeFile font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font.ok())
        return {};
    damage.damage(font);
    const std::string fonts = dir.file(std::string("fonts-") + damage.name);
    std::filesystem::create_directories(fonts);
    std::ofstream(fonts + "/Damaged.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.bytes().data()), std::streamsize(font.bytes().size()));
    const std::string config = fonts + ".conf";
    std::ofstream(config)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig><dir>" << fonts << "</dir><cachedir>" << fonts
        << "-cache</cachedir>\n<alias><family>sans-serif</family><prefer><family>DejaVu "
           "Sans</family></prefer></alias></fontconfig>\n";
    return config;
}

// A damaged font that still opens (random glyph data, impossible contour counts, a broken index
// of glyphs, 16 units to the em, no or absurd horizontal metrics) writes the box as the core X font does,
// where fontconfig has no font at all: readable, and no wider than that. An undamaged copy of the font is
// used.
TEST_F(MessageBoxTest, ADamagedFontGivesWayToTheCoreFont)
{
    const auto reference = [&](const std::map<std::string, std::string>& environment) {
        ShownBox box(*input_, kQuestion, kQuestionCaption, kYesNoQuestion, environment);
        if (!box.appear()) {
            ADD_FAILURE() << "the box did not appear";
            return ts::Image();
        }
        const ts::Image picture = box.picture();
        input_->keyTap(XK_Tab);
        input_->keyTap(XK_Return);
        EXPECT_EQ(box.answer(), platform::IDNO);
        return picture;
    };
    ASSERT_TRUE(input_->moveOffEveryWindow());
    const ts::Image core = reference({{"FONTCONFIG_FILE", LUMORA_NO_FONTS_CONF}});
    ASSERT_FALSE(core.empty());

    const FontDamage damages[] = {
        {"undamaged", [](TrueTypeFile&) {}},
        {"random-glyphs",
         [](TrueTypeFile& f) {
             const auto [glyf, length] = f.table("glyf");
             std::mt19937 random(19);
             for (std::size_t i = 0; i < length; ++i) f.bytes()[glyf + i] = std::uint8_t(random());
         }},
        {"contour-counts",
         [](TrueTypeFile& f) {
             const std::size_t glyf = f.table("glyf").first;
             const std::vector<std::size_t> offsets = f.glyphOffsets();
             for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
                 if (offsets[i + 1] > offsets[i])
                     f.put16(glyf + offsets[i], 0x7FFF);
         }},
        {"broken-loca",
         [](TrueTypeFile& f) {
             const auto [loca, length] = f.table("loca");
             std::fill_n(f.bytes().begin() + std::ptrdiff_t(loca), length, 0);
         }},
        {"units-per-em-16", [](TrueTypeFile& f) { f.put16(f.table("head").first + 18, 16); }},
        {"no-horizontal-metrics", [](TrueTypeFile& f) { f.put16(f.table("hhea").first + 34, 0); }},
        {"horizontal-metrics-all-ff",
         [](TrueTypeFile& f) {
             const auto [hmtx, length] = f.table("hmtx");
             std::fill_n(f.bytes().begin() + std::ptrdiff_t(hmtx), length, 0xFF);
         }},
    };
    bitmap_tests::TempDir dir;
    for (const FontDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string config = damagedFontConfiguration(dir, damage);
        ASSERT_FALSE(config.empty()) << "no DejaVu Sans to damage";
        const ts::Image picture = reference({{"FONTCONFIG_FILE", config}});
        ts::saveArtifact(picture, std::string("message_box_font_") + damage.name);
        if (std::string(damage.name) == "undamaged") {
            EXPECT_GT(ts::differenceCount(picture, core), 0) << "the test's font is not used";
        } else {
            EXPECT_EQ(picture.width(), core.width());
            EXPECT_EQ(ts::differenceCount(picture, core), 0);
        }
    }
}

}  // namespace
