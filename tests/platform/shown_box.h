// A message box shown by a child process with its own connection, and what a person sees of it
// through an input driver: it is found on the screen by its caption, typed into and clicked,
// and its answer read from the child's exit code.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "testing_support/child_process.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"

namespace platform_test {

class ShownBox {
public:
    // `environment` is set in the child before the box is shown.
    ShownBox(testing_support::InputDriver& driver, std::string text, std::string caption, unsigned type,
             std::map<std::string, std::string> environment = {})
        : driver_(driver), caption_(std::move(caption)), buttons_(type == platform::MB_OK ? 1 : 2)
    {
        // A box answered a moment ago may still show: the keys meant for this one would go to
        // nothing while the driver took that one for it.
        earlierGone_ = driver_.windowGone(caption_);
        started_ = earlierGone_ && child_.startFunction([text = std::move(text), caption = caption_, type,
                                                         environment = std::move(environment)] {
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            return platform::messageBox(text.c_str(), caption.c_str(), type);
        });
    }

    // Waits until the box is on the screen, holding the keyboard focus and painted.
    ::testing::AssertionResult appear()
    {
        if (!earlierGone_)
            return ::testing::AssertionFailure()
                   << "a window titled \"" << caption_ << "\" from before still shows";
        if (!started_)
            return ::testing::AssertionFailure() << "cannot start the child: " << child_.error();
        const std::optional<testing_support::Rect> area = driver_.findShownWindow(caption_);
        if (!area)
            return ::testing::AssertionFailure() << "no window titled \"" << caption_ << "\"";
        area_ = *area;
        if (!testing_support::waitUntil([&] { return driver_.hasKeyboardFocus(caption_); }))
            return ::testing::AssertionFailure() << "the box did not take the keyboard focus";
        // Painted: the footer's buttons show as something other than background.
        if (!testing_support::waitUntil([&] { return buttons().size() == buttons_; }))
            return ::testing::AssertionFailure()
                   << "buttons not found on the screen; picture: "
                   << testing_support::saveArtifact(picture(), std::string("message-box-") + driver_.name());
        return ::testing::AssertionSuccess();
    }

    const std::string& caption() const { return caption_; }
    // The client area on the screen.
    testing_support::Rect area() const { return area_; }
    testing_support::Image picture() const { return driver_.grab(area_); }
    // The buttons in screen coordinates, left to right, as seen in the footer band.
    std::vector<testing_support::Rect> buttons() const { return testing_support::footerButtons(picture()); }

    // The child has not answered yet.
    bool stillOpen() { return child_.running(); }
    // How the child ended, with what it wrote.
    testing_support::ProcessResult end(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return child_.wait(timeout);
    }
    // The box's answer (its exit code), -1 when it did not end in time.
    int answer(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const testing_support::ProcessResult result = child_.wait(timeout);
        return result.signal == 0 && !result.timedOut ? result.exitCode : -1;
    }
    // Still open after giving it time to react to what the test did.
    bool ignoredInput()
    {
        return !testing_support::waitUntil([&] { return !stillOpen(); }, std::chrono::milliseconds(400));
    }

private:
    testing_support::InputDriver& driver_;
    std::string caption_;
    testing_support::ChildProcess child_;
    bool earlierGone_ = false;
    bool started_ = false;
    testing_support::Rect area_;
    std::size_t buttons_;
};

// What a test of shown boxes starts from: its driver, made before any box so that a compositor's
// devices exist for the boxes' whole life, and the pointer off every window, where it hovers no
// button.
class MessageBoxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = input_->problem();
        ASSERT_TRUE(problem.empty()) << input_->name() << ": " << problem;
        ASSERT_TRUE(input_->moveOffEveryWindow());
    }

    std::unique_ptr<testing_support::InputDriver> input_ = testing_support::makeInputDriver();
};

}  // namespace platform_test
