// Stands first on the include path of the layers that must reach no window system (see
// platform/CMakeLists.txt), so including the real header there fails to build.
#error \
    "platform/core and platform/null reach no window system: X11, Wayland, EGL, xkbcommon, GL and Win32 belong in a backend"
