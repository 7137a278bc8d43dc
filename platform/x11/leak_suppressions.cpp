// Compiled into the sanitizer build's programs (platform/CMakeLists.txt). fontconfig keeps its
// default configuration, which the text faces load, until the process ends, and it can be freed
// only when no font of it is in use any more; LeakSanitizer is told that this is no leak of ours, so a
// clean run of a program ends with exit code 0 and says nothing about it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
