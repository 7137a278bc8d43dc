// Frames per second of the metaball scene at each grid quality, in a real window with the
// OpenGL context the program uses (run it under scripts/with-xvfb on a machine without a
// screen; Mesa's software renderer then does the drawing).
//
//   Frame/<quality>       the scene's whole frame: clear, message, view, light marker, the
//                         surface pass sent to GL, buffer swap.
//   FrameFloor/<quality>  the same frame with the surface replayed from calls recorded once,
//                         through the same immediate-mode GL calls: what the frame would cost
//                         if evaluating and polygonizing the field were free.
//   ArrayFloor/<quality>  the same, the recorded surface gathered into the vertex arrays call
//                         by call, a vertex for every vertex call, and drawn in their parts.
//   IndexedFloor/<quality> the same, the recorded surface handed to the vertex arrays as the
//                         pass hands it over, its distinct vertices (by value) as crossings,
//                         and drawn by index as the scene's frame draws it: what drawing costs
//                         that way.
//
// All run under the allocator settings the window's context set up (fixed thresholds, so
// no one's frees change another's), and each reports faults_per_frame: the process's page
// faults (getrusage) over the timed frames, per frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "app/metaball_scene.h"
#include "framework/Lumora.h"
#include "metaballs/call_recorder.h"
#include "metaballs/vertex_array_receiver.h"
#include "platform/display.h"
#include "platform/gl_context.h"

namespace {

constexpr int kQualities[] = {MB_MINQUALITY,    MB_VERYLOWQUALITY, MB_LOWQUALITY,      MB_BASEQUALITY,
                              MB_MEDIUMQUALITY, MB_HIGHQUALITY,    MB_VERYHIGHQUALITY, MB_MAXQUALITY};

void replay(const std::vector<metaballs::RecordedCall>& calls)
{
    using metaballs::GlCall;
    for (const metaballs::RecordedCall& c : calls) {
        switch (c.call) {
            case GlCall::Begin:
                glBegin(static_cast<GLenum>(c.args[0]));
                break;
            case GlCall::End:
                glEnd();
                break;
            case GlCall::Normal3f:
                glNormal3f(c.args[0], c.args[1], c.args[2]);
                break;
            case GlCall::Color3f:
                glColor3f(c.args[0], c.args[1], c.args[2]);
                break;
            case GlCall::TexCoord2fv:
                glTexCoord2fv(c.args);
                break;
            case GlCall::Vertex3fv:
                glVertex3fv(c.args);
                break;
        }
    }
}

// The recorded calls through the vertex arrays the scene's frame draws with.
void replayIntoArrays(const std::vector<metaballs::RecordedCall>& calls)
{
    static metaballs::VertexArrayReceiver arrays;
    using metaballs::GlCall;
    for (const metaballs::RecordedCall& c : calls) {
        switch (c.call) {
            case GlCall::Begin:
                arrays.begin(static_cast<unsigned>(c.args[0]));
                break;
            case GlCall::End:
                arrays.end();
                break;
            case GlCall::Normal3f:
                for (int i = 0; i < 3; ++i) FNormal[i] = c.args[i];
                arrays.setNormal();
                break;
            case GlCall::Color3f:
                arrays.color3f(c.args[0], c.args[1], c.args[2]);
                break;
            case GlCall::TexCoord2fv:
                arrays.texCoord2fv(c.args);
                break;
            case GlCall::Vertex3fv:
                arrays.vertex3fv(c.args);
                break;
        }
    }
}

// The recorded surface as the pass hands it to the vertex arrays: batches of triangles whose
// vertices name crossings, here one for each distinct position and grey level, kept where the
// pass keeps its crossings.
class CrossingBatches {
public:
    // False if the surface has more distinct vertices than a batch can name.
    bool build(const std::vector<metaballs::RecordedCall>& calls)
    {
        using metaballs::GlCall;
        std::map<std::tuple<float, float, float, float>, std::uint16_t> places;
        float level = 0.0f, normal[3] = {};
        metaballs::TriangleBatch* batch = nullptr;
        int vertices = 0;
        for (const metaballs::RecordedCall& c : calls) {
            if (c.call == GlCall::Color3f)
                level = c.args[0];
            if (c.call == GlCall::Normal3f)
                std::memcpy(normal, c.args, sizeof normal);
            if (c.call != GlCall::Vertex3fv)
                continue;
            const auto key = std::make_tuple(c.args[0], c.args[1], c.args[2], level);
            auto found = places.find(key);
            if (found == places.end()) {
                const int place = static_cast<int>(places.size());
                if (place >= 65536 || place >= metaballs::kCrossingTables * metaballs::kTableSize)
                    return false;
                metaballs::crossings[place] = {{c.args[0], c.args[1], c.args[2]}, level};
                found = places.emplace(key, static_cast<std::uint16_t>(place)).first;
            }
            if (vertices % (3 * metaballs::kBatchTriangles) == 0) {
                batches_.emplace_back();
                batch = &batches_.back();
                batch->tables = metaballs::crossings;
            }
            batch->vertices[vertices % (3 * metaballs::kBatchTriangles)] = found->second;
            ++vertices;
            std::memcpy(lastNormal_, normal, sizeof normal);
        }
        triangles_ = vertices / 3;
        return true;
    }

    void draw() const
    {
        static metaballs::VertexArrayReceiver arrays;
        arrays.begin(GL_TRIANGLES);
        int left = triangles_;
        for (const metaballs::TriangleBatch& batch : batches_) {
            const int count = left < metaballs::kBatchTriangles ? left : metaballs::kBatchTriangles;
            left -= count;
            // The pass solves and sends only each batch's last normal to unlit arrays; this
            // sends the surface's last one every time, which costs the same.
            for (int i = 0; i < 3; ++i) FNormal[i] = lastNormal_[i];
            arrays.setNormal();
            arrays.crossingTriangles(batch, count, true);
        }
        arrays.end();
    }

private:
    std::vector<metaballs::TriangleBatch> batches_;
    int triangles_ = 0;
    float lastNormal_[3] = {};
};

// The scene's frame with the surface pass replaced by drawSurface(); the rest is
// OpenGL_Draw's own sequence.
template <class DrawSurface>
void floorFrame(DrawSurface drawSurface)
{
    glClear(GL_COLOR_BUFFER_BIT);
    SetGLMsg();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    OpenGL_I2D(0, 0, 0, 0);
    OpenGL_Init(100, 0, 0, 0, 0);
    glTranslatef(0.0f, -0.2f, -2.0f);
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    SetGLMouseMove(GL_M0, 2);
    PutGLPointLight(GL_LIGHT0, 0, 0, 10, 0, 0.1f);
    glDisable(GL_LIGHTING);
    drawSurface();
    platform::swapBuffers(dcWindow);
}

// The process's page faults so far, minor and major, every thread's.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void reportFrames(benchmark::State& state, long faultsBefore)
{
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["triangles"] = NumTriangles;
    state.counters["faults_per_frame"] = static_cast<double>(pageFaults() - faultsBefore) / frames;
}

void Frame(benchmark::State& state)
{
    Ball.InitMetaBall(static_cast<int>(state.range(0)));
    metaball_scene::drawFrame();  // the driver's blocks for this size, as in a running program
    const long faults = pageFaults();
    for (auto _ : state) metaball_scene::drawFrame();
    reportFrames(state, faults);
}

// The scene's surface at the benchmark's quality, recorded from the literal pass.
std::vector<metaballs::RecordedCall> recordSurface(benchmark::State& state)
{
    Ball.InitMetaBall(static_cast<int>(state.range(0)));
    metaballs::CallRecorder recorder;
    SmoothColorOn();
    Ball.Draw({Balls[0], Balls[1], Balls[2], Balls[3]}, recorder);
    SmoothColorOff();
    return recorder.calls();
}

template <class DrawSurface>
void runFloor(benchmark::State& state, DrawSurface drawSurface)
{
    floorFrame(drawSurface);
    const long faults = pageFaults();
    for (auto _ : state) floorFrame(drawSurface);
    reportFrames(state, faults);
}

void FrameFloor(benchmark::State& state)
{
    const std::vector<metaballs::RecordedCall> surface = recordSurface(state);
    runFloor(state, [&] { replay(surface); });
}

void ArrayFloor(benchmark::State& state)
{
    const std::vector<metaballs::RecordedCall> surface = recordSurface(state);
    runFloor(state, [&] { replayIntoArrays(surface); });
}

void IndexedFloor(benchmark::State& state)
{
    const std::vector<metaballs::RecordedCall> surface = recordSurface(state);
    CrossingBatches batches;
    if (!batches.build(surface)) {
        state.SkipWithError("more distinct vertices than a batch names");
        return;
    }
    runFloor(state, [&] { batches.draw(); });
}

void registerBenchmarks()
{
    for (int quality : kQualities) {
        // The drawing runs partly on the renderer's own threads: wall-clock time is what counts.
        benchmark::RegisterBenchmark("Frame", Frame)
            ->Arg(quality)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FrameFloor", FrameFloor)
            ->Arg(quality)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ArrayFloor", ArrayFloor)
            ->Arg(quality)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("IndexedFloor", IndexedFloor)
            ->Arg(quality)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Frames are timed as fast as they can be drawn, not at the display's refresh.
    setenv("LUMORA_SWAP_INTERVAL", "0", 1);
    if (!platform::initialize()) {
        std::fprintf(stderr, "metaball-frame-bench needs an X display (run it under scripts/with-xvfb)\n");
        return 1;
    }
    metaball_scene::openScene("metaball-frame-bench", 800, 600, false);
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DeleteOGLWindow();
    return 0;
}
