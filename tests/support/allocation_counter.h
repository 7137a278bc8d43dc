// Counts the calls of the global operator new (every form) made by the process, for tests
// that prove a piece of code allocates nothing. Linking the counting_allocator library
// replaces the global allocation functions of the whole binary, so only binaries of their
// own link it.
#pragma once

namespace testing_support {

// Global operator new calls since the process started.
long allocationCount();

}  // namespace testing_support
