// lumora-buttons: a framework window with two image buttons, a round one and a star. Each
// click prints "command <id>" on stdout; Esc or closing the window ends the demo.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "command_line/program_start.h"
#include "framework/Lumora.h"
#include "framework/LumoraImageButton.h"
#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "program_folder.h"

namespace {

constexpr std::uint32_t kRoundButton = 101;
constexpr std::uint32_t kStarButton = 102;
constexpr const char* kPictureFolder = "lumora-buttons-pictures";

std::intptr_t printCommand(platform::WindowHandle, std::uint32_t, std::intptr_t wParam, std::intptr_t)
{
    std::printf("command %ld\n", static_cast<long>(wParam & 0xFFFF));
    std::fflush(stdout);
    return 0;
}

// The pictures ship in a folder next to the program (the build tree, the Windows folder), or,
// once installed, in the data folder reached from the program's own (LUMORA_DATA_FROM_BIN,
// e.g. "../share/lumora"), so an installed tree can be moved as a whole.
std::string pictureFolder()
{
    const std::string programFolder = lumora_buttons::programFolder();
    const std::string beside = programFolder + kPictureFolder;
    std::error_code error;
    if (std::filesystem::is_directory(beside, error))
        return beside;
    return programFolder + LUMORA_DATA_FROM_BIN + "/" + kPictureFolder;
}

platform::WindowHandle placeButton(const std::string& prefix, std::int32_t x, std::int32_t y,
                                   std::uint32_t id)
{
    BmpType = prefix;
    return platform::createWindow(0, SZHOVERCLASS, "", platform::WS_CHILD | platform::WS_VISIBLE, x, y, 48,
                                  48, hWindow, id, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (const auto ended = program_start::startWindowProgram(
            argc, argv, "lumora-buttons",
            "usage: lumora-buttons [--help] [--version]\n"
            "A framework window with two shaped image buttons, a round one and a star, drawn from\n"
            "the pictures in the lumora-buttons-pictures folder next to the program. Each click\n"
            "prints \"command <id>\" on standard output (101: round, 102: star); Esc or closing\n"
            "the window ends it.\n"))
        return *ended;
    ShowMenuBar = true;
    GetInputCommand = printCommand;
    OGLWindowSetting(ARROW, nullptr, GENERIC, nullptr);
    CreateOGLWindow("Lumora buttons", 320, 200, 32, false);

    const std::string folder = pictureFolder();
    placeButton(folder + "/round", 60, 70, kRoundButton);
    placeButton(folder + "/star", 200, 70, kStarButton);
    BmpType.clear();

    glClearColor(0.15f, 0.2f, 0.25f, 1.0f);
    while (Active) {
        glClear(GL_COLOR_BUFFER_BIT);
        SetGLMsg();
        platform::swapBuffers(dcWindow);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DeleteOGLWindow();
    return 0;
}
