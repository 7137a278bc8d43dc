// What the message box looks like, painted once for every window system: the
// backend shows the picture (X11 through its window, Wayland through wl_shm; the
// null backend keeps it for the tests) and hands the model its input.
#pragma once

#include <memory>

#include "platform/core/message_box_model.h"
#include "platform/font/text_writer.h"
#include "platform/image/picture.h"

namespace platform::core {

struct BoxFaces {
    std::unique_ptr<TextWriter> text;
    std::unique_ptr<TextWriter> icon;
};
// The scale of what the core paints for a desktop of `dpi` dots per inch (X11's Xft.dpi): its
// whole multiples of 96, from 1 to kMaxPictureScale.
constexpr int kMaxPictureScale = 8;
int pictureScaleOfDpi(double dpi);

// The desktop's faces for the box's text and its question mark at `scale`, each null where
// there is none or it cannot write the box readably (writesReadably) on a monitor that wide.
BoxFaces openBoxFaces(const MessageBoxModel& model, int monitorWidth, int scale);

// Lays the box out with those faces on a monitor of that size.
void layoutBox(MessageBoxModel& model, TextWriter& text, int monitorWidth, int monitorHeight, int scale);

// The box as the model says it looks now, model.width() by model.height().
Picture paintMessageBox(const MessageBoxModel& model, TextWriter& text, TextWriter& icon);

// The box in a window of another size (a compositor that sizes every window to its output, a
// buffer the output's scale rounds up): its content centred, the content's and the footer's
// backgrounds carried to the window's edges. boxOrigin is where the box's own picture stands.
Point boxOrigin(const MessageBoxModel& model, int width, int height);
Picture paintMessageBoxIn(const MessageBoxModel& model, TextWriter& text, TextWriter& icon, int width,
                          int height);

}  // namespace platform::core
