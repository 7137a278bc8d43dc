// console-line-probe: a GUI-subsystem program built as the scene is (lumora_gui_program) that
// writes one line to standard error and one to standard output, and exits with code 3.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "a line on standard error\n");
    std::printf("a line on standard output\n");
    return 3;
}
