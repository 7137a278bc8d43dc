// The message box on a page: the core's picture of it (core/message_box_picture.h) in a modal
// dialog (id "lumora-box": its caption "lumora-box-caption", the picture the canvas
// "lumora-box-picture", whose data-buttons attribute lists the buttons' labels, answers and
// places in CSS pixels), answering the page's keys (dom_box_keys.h) and the pointer on the
// picture as the desktops' boxes answer theirs. One layout pixel is one CSS pixel; the picture
// holds the page's devicePixelRatio in whole pixels to each.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <deque>
#include <string>

#include "platform/core/message_box_picture.h"
#include "platform/font/text_conversion.h"
#include "platform/web/dom_box_keys.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// clang-format off
EM_JS(double, viewportCssWidth, (), { return window.innerWidth; });
EM_JS(double, viewportCssHeight, (), { return window.innerHeight; });

// The dialog is built on the first box and found again by its id for later ones. The canvas gets
// two sizes: width and height count its pixels, cssWidth and cssHeight the room it takes on the
// page. At scale 2 a picture 600 pixels wide stands 300 CSS pixels wide.
EM_JS(void, openBoxDialog, (const char* caption, int width, int height, double cssWidth, double cssHeight), {
    let dialog = document.getElementById('lumora-box');
    if (!dialog) {
        dialog = document.createElement('dialog');
        dialog.id = 'lumora-box';
        const title = document.createElement('div');
        title.id = 'lumora-box-caption';
        const picture = document.createElement('canvas');
        picture.id = 'lumora-box-picture';
        picture.style.display = 'block';
        dialog.append(title, picture);
        document.body.append(dialog);
    }
    // Esc is the box's to answer, not the dialog's to close.
    dialog.oncancel = event => event.preventDefault();
    document.getElementById('lumora-box-caption').textContent = UTF8ToString(caption);
    const picture = document.getElementById('lumora-box-picture');
    picture.width = width;
    picture.height = height;
    picture.style.width = cssWidth + 'px';
    picture.style.height = cssHeight + 'px';
    if (!dialog.open)
        dialog.showModal();
});

// Expects rows packed without padding, width * height pixels in all, and a canvas that
// openBoxDialog has already sized.
EM_JS(void, showBoxPicture, (int width, int height, const std::uint32_t* pixels), {
    const picture = document.getElementById('lumora-box-picture');
    const context = picture.getContext('2d');
    const image = context.createImageData(width, height);
    const rgba = image.data;
    for (let i = 0; i < width * height; ++i) {
        // The pointer arrives as a byte address in the wasm heap, and HEAPU32 is indexed in 4-byte
        // words, hence the shift by 2.
        const pixel = HEAPU32[(pixels >> 2) + i];
        // The core's pixel holds red above green above blue, while ImageData wants the bytes R, G,
        // B, A: 0x336699 becomes 0x33, 0x66, 0x99. The top byte is ignored and alpha set to 255,
        // or a pixel with 0 there would be transparent.
        rgba[4 * i] = (pixel >> 16) & 255;
        rgba[4 * i + 1] = (pixel >> 8) & 255;
        rgba[4 * i + 2] = pixel & 255;
        rgba[4 * i + 3] = 255;
    }
    context.putImageData(image, 0, 0);
});

EM_JS(void, describeBoxButtons, (const char* json), {
    document.getElementById('lumora-box-picture').dataset.buttons = UTF8ToString(json);
    console.log('lumora: box shown');
});

// Closing only hides the dialog; its elements stay in the document for the next box.
EM_JS(void, closeBoxDialog, (), {
    const dialog = document.getElementById('lumora-box');
    if (dialog && dialog.open)
        dialog.close();
});
// clang-format on

constexpr const char* kPicture = "#lumora-box-picture";

enum class BoxInputKind { Key, Press, Release, Move, Leave };
// key and shift mean something for Key only, x and y (picture pixels) for Press, Release and Move.
struct BoxInput {
    BoxInputKind kind = BoxInputKind::Key;
    std::string key;
    bool shift = false;
    int x = 0;
    int y = 0;
};

std::string jsonString(const std::u32string& text)
{
    std::string out = "\"";
    for (const char c : toUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Control characters are dropped, not escaped, so a line break in a label vanishes. The
        // cast matters where char is signed: the bytes of a non-ASCII letter (C3 A9 for é) would
        // be negative there and be dropped too.
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + "\"";
}

// The page's callbacks hold a pointer to this object from listen() to stopListening(), so it must
// stay in place between the two. They only queue input; the model is changed from run()'s loop.
class WebMessageBox {
public:
    WebMessageBox(const char* text, const char* caption, unsigned type) : model_(text, caption, type) {}

    int run()
    {
        // The box's measures are CSS pixels, its picture the page's whole device pixels to each.
        scale_ = core::pictureScaleOfDpi(devicePixelRatio() * 96.0);
        faces_ = core::openBoxFaces(model_, monitorPixels(viewportCssWidth()), scale_);
        // Without both faces at the page's scale, the box falls back to one picture pixel per CSS
        // pixel, which the browser then enlarges.
        if (scale_ > 1 && (faces_.text == nullptr || faces_.icon == nullptr)) {
            scale_ = 1;
            faces_ = core::openBoxFaces(model_, monitorPixels(viewportCssWidth()), scale_);
        }
        if (faces_.text == nullptr || faces_.icon == nullptr)
            return model_.cannotShow("the browser has no face that writes it readably");
        // Measured after the scale is settled, since the fallback above may have changed it.
        const int monitorWidth = monitorPixels(viewportCssWidth());
        const int monitorHeight = monitorPixels(viewportCssHeight());
        core::layoutBox(model_, *faces_.text, monitorWidth, monitorHeight, scale_);
        openBoxDialog(model_.caption().c_str(), model_.width(), model_.height(),
                      static_cast<double>(model_.width()) / scale_,
                      static_cast<double>(model_.height()) / scale_);
        // The listeners name the canvas by its selector, so the dialog must exist by now. The
        // buttons are described last, when the picture is drawn and input is already heard.
        listen();
        redraw();
        describeButtons();
        // Waits only with an empty queue, so input that came during a redraw is handled at once.
        // Whatever is still queued when the model is done is discarded.
        while (!model_.done()) {
            if (input_.empty())
                waitForPageEvent();
            while (!input_.empty() && !model_.done()) {
                const BoxInput input = input_.front();
                input_.pop_front();
                if (handle(input))
                    redraw();
            }
        }
        stopListening();
        closeBoxDialog();
        return model_.answer();
    }

private:
    // Cut to whole CSS pixels before scaling, so the result is a multiple of scale_: 1279.5 at
    // scale 2 gives 2558, not 2559.
    int monitorPixels(double cssPixels) const { return static_cast<int>(cssPixels) * scale_; }

    // Tells whether the picture has to be painted again.
    bool handle(const BoxInput& input)
    {
        switch (input.kind) {
            case BoxInputKind::Key:
                return answerBoxKey(model_, input.key, input.shift);
            case BoxInputKind::Press:
                return model_.press(input.x, input.y);
            case BoxInputKind::Release:
                return model_.release(input.x, input.y);
            case BoxInputKind::Move:
                return model_.hover(input.x, input.y);
            case BoxInputKind::Leave:
                return model_.leave();
        }
        return false;
    }

    // Dereferences both faces, so it may run only after run() has checked them for null.
    void redraw()
    {
        const Picture picture = core::paintMessageBox(model_, *faces_.text, *faces_.icon);
        showBoxPicture(picture.width(), picture.height(), picture.pixels());
    }

    // Places are relative to the picture's corner and divided back to CSS pixels, rounding down: x
    // = 45 at scale 2 is written as 22.
    void describeButtons()
    {
        std::string json = "[";
        for (const core::BoxButton& button : model_.buttons()) {
            if (json.size() > 1)
                json += ",";
            json += "{\"label\":" + jsonString(button.label) +
                    ",\"answer\":" + std::to_string(button.answer) +
                    ",\"x\":" + std::to_string(button.x / scale_) +
                    ",\"y\":" + std::to_string(button.y / scale_) +
                    ",\"width\":" + std::to_string(button.width / scale_) +
                    ",\"height\":" + std::to_string(button.height / scale_) + "}";
        }
        describeBoxButtons((json + "]").c_str());
    }

    // Queued before waking, so that the loop finds the input when it resumes.
    void push(BoxInput input)
    {
        input_.push_back(std::move(input));
        wake();
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data)
    {
        auto* box = static_cast<WebMessageBox*>(data);
        BoxInput input;
        input.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN    ? BoxInputKind::Press
                     : type == EMSCRIPTEN_EVENT_MOUSEUP    ? BoxInputKind::Release
                     : type == EMSCRIPTEN_EVENT_MOUSELEAVE ? BoxInputKind::Leave
                                                           : BoxInputKind::Move;
        // Only the main button works the box; the others are left to the browser. Moves and leaves
        // skip this test, as no button changed in them.
        if ((input.kind == BoxInputKind::Press || input.kind == BoxInputKind::Release) && event->button != 0)
            return false;
        // From CSS pixels within the canvas to the picture's pixels, in which the model is laid
        // out: 10 at scale 2 is 20.
        input.x = static_cast<int>(std::floor(event->targetX * box->scale_));
        input.y = static_cast<int>(std::floor(event->targetY * box->scale_));
        box->push(std::move(input));
        return true;
    }

    void listen()
    {
        // While this is set, onKey (page_input.cpp) sends key presses here and swallows releases,
        // so the program's windows get neither.
        state().boxKeys = [this](const std::string& key, bool shift) {
            BoxInput input;
            input.key = key;
            input.shift = shift;
            push(std::move(input));
        };
        emscripten_set_mousedown_callback(kPicture, this, true, onMouse);
        emscripten_set_mouseup_callback(kPicture, this, true, onMouse);
        emscripten_set_mousemove_callback(kPicture, this, true, onMouse);
        emscripten_set_mouseleave_callback(kPicture, this, true, onMouse);
    }

    // The canvas outlives the box, so a callback left on it would reach a destroyed object.
    // Clearing boxKeys gives the keys back to the windows.
    void stopListening()
    {
        state().boxKeys = nullptr;
        emscripten_set_mousedown_callback(kPicture, nullptr, true, nullptr);
        emscripten_set_mouseup_callback(kPicture, nullptr, true, nullptr);
        emscripten_set_mousemove_callback(kPicture, nullptr, true, nullptr);
        emscripten_set_mouseleave_callback(kPicture, nullptr, true, nullptr);
    }

    core::MessageBoxModel model_;
    core::BoxFaces faces_;
    int scale_ = 1;
    std::deque<BoxInput> input_;
};

}  // namespace

// Returns once the box is answered or cannot be shown. It needs no top-level window: onKey looks
// at boxKeys before it asks for one.
int showMessageBox(const char* text, const char* caption, unsigned type)
{
    // The page's keys go to the box while it is shown, whoever listened to them before.
    listenToPage();
    WebMessageBox box(text, caption, type);
    return box.run();
}

}  // namespace platform::web
