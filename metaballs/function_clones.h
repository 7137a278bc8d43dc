// Hot functions compiled once more for newer x86-64 processors, the one to run chosen when the
// program loads. That choice needs ifunc, which only ELF systems have; elsewhere (Windows) the
// baseline build runs.
#pragma once

#if defined(__ELF__)
#define LUMORA_FUNCTION_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#else
#define LUMORA_FUNCTION_CLONES(...)
#endif
