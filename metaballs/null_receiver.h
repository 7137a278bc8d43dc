// Receiver of a surface pass that drops every call: the pass's own cost, without GL.
#pragma once

namespace metaballs {

struct NullReceiver {
    void begin(unsigned) {}
    void end() {}
    void setNormal() {}
    void color3f(float, float, float) {}
    void texCoord2fv(const float*) {}
    void vertex3fv(const float*) {}
};

}  // namespace metaballs
