// Moving records of four floats (a grid point, a crossing) between scattered places and four
// lane arrays, one per field, four records at a time through a 4x4 transpose where SSE is
// there. Internal to the engine.
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace metaballs {

// Lane i of f0..f3 := the four floats of record base[index[i * step]], for i < count.
template <class Record, class Index>
inline void gatherLanes(const Record* base, const Index* index, int step, int count, float* f0, float* f1,
                        float* f2, float* f3)
{
    static_assert(sizeof(Record) == 4 * sizeof(float), "a record is four floats");
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        __m128 r0 = _mm_loadu_ps(reinterpret_cast<const float*>(base + index[i * step]));
        __m128 r1 = _mm_loadu_ps(reinterpret_cast<const float*>(base + index[(i + 1) * step]));
        __m128 r2 = _mm_loadu_ps(reinterpret_cast<const float*>(base + index[(i + 2) * step]));
        __m128 r3 = _mm_loadu_ps(reinterpret_cast<const float*>(base + index[(i + 3) * step]));
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(f0 + i, r0);
        _mm_storeu_ps(f1 + i, r1);
        _mm_storeu_ps(f2 + i, r2);
        _mm_storeu_ps(f3 + i, r3);
    }
#endif
    for (; i < count; ++i) {
        float fields[4];
        std::memcpy(fields, base + index[i * step], sizeof fields);
        f0[i] = fields[0];
        f1[i] = fields[1];
        f2[i] = fields[2];
        f3[i] = fields[3];
    }
}

// Record base[index[i]] := lane i of f0..f3, for i < count.
template <class Record, class Index>
inline void scatterLanes(Record* base, const Index* index, int count, const float* f0, const float* f1,
                         const float* f2, const float* f3)
{
    static_assert(sizeof(Record) == 4 * sizeof(float), "a record is four floats");
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        __m128 r0 = _mm_loadu_ps(f0 + i);
        __m128 r1 = _mm_loadu_ps(f1 + i);
        __m128 r2 = _mm_loadu_ps(f2 + i);
        __m128 r3 = _mm_loadu_ps(f3 + i);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(reinterpret_cast<float*>(base + index[i]), r0);
        _mm_storeu_ps(reinterpret_cast<float*>(base + index[i + 1]), r1);
        _mm_storeu_ps(reinterpret_cast<float*>(base + index[i + 2]), r2);
        _mm_storeu_ps(reinterpret_cast<float*>(base + index[i + 3]), r3);
    }
#endif
    for (; i < count; ++i) {
        const float fields[4] = {f0[i], f1[i], f2[i], f3[i]};
        std::memcpy(base + index[i], fields, sizeof fields);
    }
}

}  // namespace metaballs
