#include "metaballs/call_recorder.h"

#include <cstring>

#include "framework/gl/LumoraNormals.h"

namespace metaballs {

// Bitwise, so that NaN arguments compare equal to themselves and -0 differs from +0:
// two streams are the same only if the GL would receive the same bits.
bool operator==(const RecordedCall& a, const RecordedCall& b)
{
    return a.call == b.call && std::memcmp(a.args, b.args, sizeof a.args) == 0;
}

void CallRecorder::setNormal()
{
    add(GlCall::Normal3f, static_cast<float>(FNormal[0]), static_cast<float>(FNormal[1]),
        static_cast<float>(FNormal[2]));
}

}  // namespace metaballs
