// The message box without a display: the core's picture of it, kept for the tests, and the
// input they queued for it.
#include "platform/core/message_box_picture.h"
#include "platform/null/null_state.h"
#include "platform/xkb/box_keys.h"

namespace platform::null {
namespace {

// Applies one input; tells whether the picture changed.
bool apply(core::MessageBoxModel& box, const BoxInput& input)
{
    // The returned bool decides whether showMessageBox() paints another picture. A close request
    // reports no change, so it adds none; its effect is seen through done() instead.
    switch (input.kind) {
        case BoxInput::Kind::Key:
            return xkb::answerBoxKey(box, input.keysym, input.shift);
        case BoxInput::Kind::Move:
            return box.hover(input.x, input.y);
        case BoxInput::Kind::Press:
            return box.press(input.x, input.y);
        case BoxInput::Kind::Release:
            return box.release(input.x, input.y);
        case BoxInput::Kind::Close:
            box.closeRequested();
            return false;
    }
    return false;
}

}  // namespace

void queueBoxInput(std::vector<BoxInput> input)
{
    // Appends, so several calls made before a box is shown form one script, played in order.
    state().boxInput.insert(state().boxInput.end(), input.begin(), input.end());
}

const std::vector<ShownBox>& shownBoxes()
{
    // This is the live list: showing another box may move its elements, and reset() empties it.
    return state().boxes;
}

int showMessageBox(const char* text, const char* caption, unsigned type)
{
    core::MessageBoxModel box(text, caption, type);
    const Rect monitor = primaryMonitor();
    const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
    core::BoxFaces faces = core::openBoxFaces(box, width, 1);
    // Layout and painting dereference the faces, so both must exist first. Leaving here records no
    // ShownBox and keeps the queued input.
    if (faces.text == nullptr || faces.icon == nullptr)
        return box.cannotShow("the sans-serif face cannot write it readably");
    core::layoutBox(box, *faces.text, width, height, 1);
    ShownBox shown;
    shown.caption = box.caption();
    // Buttons have a place only after the layout. Size becomes edges: x 10 with width 80 gives
    // right 90.
    for (const core::BoxButton& button : box.buttons())
        shown.buttons.push_back(Rect{button.x, button.y, button.x + button.width, button.y + button.height});
    shown.pictures.push_back(core::paintMessageBox(box, *faces.text, *faces.icon));
    std::deque<BoxInput>& input = state().boxInput;
    // Stops at the answer, so input queued behind it stays for the next box.
    while (!box.done() && !input.empty()) {
        // Copied, because pop_front() destroys the element.
        const BoxInput next = input.front();
        input.pop_front();
        if (apply(box, next))
            shown.pictures.push_back(core::paintMessageBox(box, *faces.text, *faces.icon));
    }
    // The input ran out unanswered, so the model is told before its answer is read.
    if (!box.done())
        box.lostWindow();
    shown.answer = box.answer();
    state().boxes.push_back(std::move(shown));
    return box.answer();
}

}  // namespace platform::null
