// Fatal run-time errors. A violated bound, a null source or an abstract call
// ends the process at once with one line on stderr, instead of touching memory
// it must not. The exit code is the run-time error number, so a test (or a
// shell) can tell which error ended the program.
#pragma once

namespace lumora {

enum class RunError : int {
    NullObject = 210,      // a null object reference was used
    AbstractMethod = 211,  // an abstract operation was called
    RangeCheck = 201,      // an index or value outside its declared range
    Overflow = 215,        // integer arithmetic overflowed
};

// Prints "Runtime error <n>: <kind> in <where>" and ends the process with exit code <n>.
[[noreturn]] void runError(RunError error, const char* where);

// Range check: ends the process with RunError::RangeCheck unless lo <= value <= hi.
inline void checkRange(long long value, long long lo, long long hi, const char* where)
{
    if (value < lo || value > hi)
        runError(RunError::RangeCheck, where);
}

}  // namespace lumora
