// Receiver of a surface pass that keeps every call with its arguments, in order, so two
// passes (or a pass and a file written from it) can be compared call by call.
#pragma once

#include <cstddef>
#include <vector>

namespace metaballs {

enum class GlCall : unsigned char { Begin, End, Normal3f, Color3f, TexCoord2fv, Vertex3fv };

struct RecordedCall {
    GlCall call;
    float args[3];  // unused arguments are 0; Begin keeps its mode in args[0]

    friend bool operator==(const RecordedCall& a, const RecordedCall& b);
    friend bool operator!=(const RecordedCall& a, const RecordedCall& b) { return !(a == b); }
};

class CallRecorder {
public:
    void begin(unsigned mode) { add(GlCall::Begin, static_cast<float>(mode), 0.0f, 0.0f); }
    void end() { add(GlCall::End, 0.0f, 0.0f, 0.0f); }
    void setNormal();
    void color3f(float r, float g, float b) { add(GlCall::Color3f, r, g, b); }
    void texCoord2fv(const float* st) { add(GlCall::TexCoord2fv, st[0], st[1], 0.0f); }
    void vertex3fv(const float* xyz) { add(GlCall::Vertex3fv, xyz[0], xyz[1], xyz[2]); }

    // Forgets the calls but keeps the storage, so recording the next pass allocates nothing
    // once the storage has grown to a pass's size.
    void clear() { calls_.clear(); }
    const std::vector<RecordedCall>& calls() const { return calls_; }

private:
    void add(GlCall call, float a, float b, float c) { calls_.push_back(RecordedCall{call, {a, b, c}}); }

    std::vector<RecordedCall> calls_;
};

}  // namespace metaballs
