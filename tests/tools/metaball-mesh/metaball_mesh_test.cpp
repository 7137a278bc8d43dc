// Runs the metaball-mesh tool and reads its files back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_sources.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "testing_support/wait.h"

namespace {

using metaballs::CallRecorder;
using metaballs::GlCall;
using metaballs::RecordedCall;

// What one run left behind. exitCode is -1 when the shell itself did not exit normally, so it
// cannot be mistaken for a code of the tool.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the tool with a shell-quoted argument string, capturing both streams; `shellPrefix` runs
// first in the same shell (e.g. a ulimit).
ToolRun runTool(const std::string& arguments, const std::string& dir, const std::string& shellPrefix = "")
{
    // Both captures lie in the test's own folder while the tool runs. They are removed before
    // returning, so that entries() afterwards lists only what the tool or the test made.
    const std::string outFile = dir + "/stdout.txt";
    const std::string errFile = dir + "/stderr.txt";
    // The paths are put in single quotes, but arguments go to the shell as they are, so callers
    // quote their own paths and blanks. A prefix must end in a separator such as "&& "; the
    // redirections then belong to the tool's command alone.
    const std::string command =
        shellPrefix + "'" + METABALL_MESH_PATH + "' " + arguments + " >'" + outFile + "' 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
    std::ifstream o(outFile, std::ios::binary), e(errFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(o), {});
    run.err.assign(std::istreambuf_iterator<char>(e), {});
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return run;
}

// Gives the bytes unchanged, and an empty string if the file cannot be opened. On a FIFO it blocks
// until a writer appears and then reads until the writing end is closed.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names come in the order readdir gives them, which is unspecified, so a caller expecting several
// must sort them. A folder that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

// A triangle as the pass sent it: normal, three vertices, three colour levels.
struct SentTriangle {
    float normal[3];
    float vertex[3][3];
    float grey[3];
};

// Produces the reference the files are checked against: it draws the same scene within the test
// process into a CallRecorder and rebuilds the triangles from the recorded calls. A normal opens a
// new triangle, and the vertices after it fill its corners in order.
std::vector<SentTriangle> recordScene(int quality)
{
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    CallRecorder recorder;
    // Smooth colouring is switched on outside the ball object, so it is switched off again right
    // after the draw and does not carry over to later code.
    SmoothColorOn();
    ball.Draw(scene.span(), recorder);
    SmoothColorOff();
    std::vector<SentTriangle> triangles;
    int vertex = 0;
    float grey = 0;
    for (const RecordedCall& c : recorder.calls()) {
        if (c.call == GlCall::Normal3f) {
            triangles.push_back({});
            std::memcpy(triangles.back().normal, c.args, sizeof c.args);
            vertex = 0;
        } else if (c.call == GlCall::Color3f) {
            // A colour stays current until the next one, as in OpenGL, so the level is kept here
            // and given to the vertices that follow.
            grey = c.args[0];
        } else if (c.call == GlCall::Vertex3fv) {
            std::memcpy(triangles.back().vertex[vertex], c.args, sizeof c.args);
            triangles.back().grey[vertex++] = grey;
        }
    }
    return triangles;
}

// Gives each test a new empty folder, so the checks on its exact contents see nothing from other
// tests.
class MetaballMesh : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/metaball-mesh-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Clears one level only. A subfolder that still holds something stays, and then the last
        // rmdir fails as well.
        for (const std::string& name : entries(dir_)) {
            const std::string path = dir_ + "/" + name;
            if (std::remove(path.c_str()) != 0)
                rmdir(path.c_str());
        }
        rmdir(dir_.c_str());
    }

    std::string dir_;
};

// Builds the value from least significant byte first, so the result does not depend on the host's
// byte order. Four bytes must exist from offset on.
float floatAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST_F(MetaballMesh, StlHoldsTheSentTrianglesBitForBit)
{
    const std::string path = dir_ + "/scene.stl";
    const ToolRun run = runTool("--as-drawn --quality 32 --output '" + path + "'", dir_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::vector<SentTriangle> sent = recordScene(32);
    ASSERT_EQ(sent.size(), 2356u);
    const std::string stl = readFile(path);
    // Binary STL is an 80-byte header, a 4-byte count and 50 bytes for each facet: 12 for the
    // normal, 36 for three corners and 2 for attributes.
    ASSERT_EQ(stl.size(), 84 + 50 * sent.size());
    // Puts together the two low bytes of the little-endian count: 0x34 and 0x09 give 0x0934, which
    // is 2356.
    EXPECT_EQ(static_cast<unsigned char>(stl[80]) | static_cast<unsigned char>(stl[81]) << 8, 2356);
    for (std::size_t t = 0; t < sent.size(); ++t) {
        const std::size_t facet = 84 + 50 * t;
        for (int i = 0; i < 3; ++i) {
            const float n = floatAt(stl, facet + 4 * i);
            // Comparing the bytes is stricter than ==, which would take -0 and +0 as equal.
            ASSERT_EQ(std::memcmp(&n, &sent[t].normal[i], 4), 0) << "triangle " << t;
            for (int k = 0; k < 3; ++k) {
                // The 12 skips the normal, k chooses the corner and i the coordinate. Triangle 1,
                // corner 2, y is at 84 + 50 + 12 + 24 + 4 = 174.
                const float v = floatAt(stl, facet + 12 + 12 * k + 4 * i);
                ASSERT_EQ(std::memcmp(&v, &sent[t].vertex[k][i], 4), 0) << "triangle " << t;
            }
        }
        EXPECT_EQ(stl[facet + 48], 0);
        EXPECT_EQ(stl[facet + 49], 0);
    }
}

// Both text formats are compared with exact float equality, so the decimals written must carry
// enough digits to give back the same value.
TEST_F(MetaballMesh, ObjAndPlyReadBackAsTheSentValues)
{
    const std::vector<SentTriangle> sent = recordScene(20);
    const ToolRun obj = runTool("--as-drawn --quality=20", dir_);
    ASSERT_EQ(obj.exitCode, 0) << obj.err;
    std::istringstream objLines(obj.out);
    std::string line;
    std::size_t vertices = 0, normals = 0, faces = 0;
    while (std::getline(objLines, line)) {
        float a, b, c;
        if (std::sscanf(line.c_str(), "v %f %f %f", &a, &b, &c) == 3) {
            const float* expected = sent[vertices / 3].vertex[vertices % 3];
            ASSERT_EQ(a, expected[0]) << line;
            ASSERT_EQ(b, expected[1]) << line;
            ASSERT_EQ(c, expected[2]) << line;
            ++vertices;
        } else if (std::sscanf(line.c_str(), "vn %f %f %f", &a, &b, &c) == 3) {
            ASSERT_EQ(a, sent[normals].normal[0]) << line;
            ASSERT_EQ(b, sent[normals].normal[1]) << line;
            ASSERT_EQ(c, sent[normals].normal[2]) << line;
            ++normals;
        } else if (line.rfind("f ", 0) == 0) {
            ++faces;
            // OBJ indices start at 1, and drawn triangles share no corners, so face n uses
            // vertices 3n-2 to 3n and normal n. The second face is "f 4//2 5//2 6//2".
            const std::string expected = "f " + std::to_string(3 * faces - 2) + "//" + std::to_string(faces) +
                                         " " + std::to_string(3 * faces - 1) + "//" + std::to_string(faces) +
                                         " " + std::to_string(3 * faces) + "//" + std::to_string(faces);
            ASSERT_EQ(line, expected);
        }
    }
    EXPECT_EQ(vertices, 3 * sent.size());
    EXPECT_EQ(normals, sent.size());
    EXPECT_EQ(faces, sent.size());

    // No --format is given, so the format must come from the file name, here with its extension in
    // capitals.
    const std::string plyPath = dir_ + "/scene.PLY";
    const ToolRun ply = runTool("--quality 20 --as-drawn --output '" + plyPath + "'", dir_);
    ASSERT_EQ(ply.exitCode, 0) << ply.err;
    std::istringstream plyLines(readFile(plyPath));
    std::getline(plyLines, line);
    ASSERT_EQ(line, "ply");
    // Stops just after end_header, so the next line read is the first vertex. On the way only the
    // element lines are checked, for the two counts.
    while (std::getline(plyLines, line) && line != "end_header") {
        if (line.rfind("element", 0) == 0) {
            EXPECT_TRUE(line == "element vertex " + std::to_string(3 * sent.size()) ||
                        line == "element face " + std::to_string(sent.size()))
                << line;
        }
    }
    for (std::size_t v = 0; v < 3 * sent.size(); ++v) {
        ASSERT_TRUE(std::getline(plyLines, line));
        float x, y, z;
        int r, g, b;
        ASSERT_EQ(std::sscanf(line.c_str(), "%f %f %f %d %d %d", &x, &y, &z, &r, &g, &b), 6) << line;
        const SentTriangle& t = sent[v / 3];
        ASSERT_EQ(x, t.vertex[v % 3][0]);
        ASSERT_EQ(y, t.vertex[v % 3][1]);
        ASSERT_EQ(z, t.vertex[v % 3][2]);
        // The level is scaled to 0..255, rounded half up and capped: 0.5 gives 127.5 and so 128,
        // and 1.0 or more gives 255.
        const double level = t.grey[v % 3] * 255.0;
        const int expectedGrey = level >= 255.0 ? 255 : static_cast<int>(level + 0.5);
        ASSERT_EQ(r, expectedGrey) << line;
        ASSERT_EQ(g, r);
        ASSERT_EQ(b, r);
    }
    ASSERT_TRUE(std::getline(plyLines, line));
    // PLY counts vertices from 0, unlike OBJ, so the first face uses 0, 1 and 2.
    EXPECT_EQ(line, "3 0 1 2");
}

TEST_F(MetaballMesh, CountAndSpheresFollowTheCommandLine)
{
    // With no --sphere the built-in scene is counted. The same 3704 comes back below for --quality
    // +40, so 40 acts as the default.
    EXPECT_EQ(runTool("--count --as-drawn", dir_).out, "3704\n");
    EXPECT_EQ(runTool("--count --as-drawn --quality 100", dir_).out, "23060\n");
    EXPECT_EQ(runTool("--count --as-drawn --sphere 0,0,0,0.5", dir_).out, "3752\n");
    EXPECT_EQ(runTool("--count --sphere 0,0,0,0.5 --sphere 0,0,0,0.5 --quality 10", dir_).exitCode, 0);
    // Signs, exponents and subnormal values are numbers.
    EXPECT_EQ(runTool("--count --as-drawn --quality +40", dir_).out, "3704\n");
    // 1e-320 is a subnormal double that becomes zero in single precision, so the count equals that
    // of the sphere at 0,0,0.
    EXPECT_EQ(runTool("--count --as-drawn --sphere 1e-320,0,0,0.5", dir_).out, "3752\n");
    EXPECT_EQ(runTool("--count --as-drawn --sphere -0,+0,0e3,5e-1", dir_).out, "3752\n");
    // Past the scene's qualities, the count grows with the surface's area.
    EXPECT_EQ(runTool("--count --as-drawn --quality 2048 --sphere 0,0,0,0.01", dir_).exitCode, 0);
    const ToolRun help = runTool("--help", dir_);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: metaball-mesh"), std::string::npos);
}

TEST_F(MetaballMesh, BadInputFailsWithExitCodeTwoAndLeavesNoFile)
{
    const std::string target = dir_ + "/out.obj";
    // Numbers are the whole argument: no spaces around them, no hexadecimal, nothing infinite.
    const char* bad[] = {"--bogus",
                         "--quality 0",
                         "--quality 2049",
                         "--jobs 0",
                         "--jobs 1025",
                         "--jobs 2.5",
                         "--size 0",
                         "--size -10",
                         "--size nan",
                         "--size inf",
                         "--size 1e31",
                         "--scale 0",
                         "--scale -1",
                         "--scale x",
                         "--size 100 --scale 2",
                         "--as-drawn --size 100",
                         "--as-drawn --scale 2",
                         "--as-drawn --weld",
                         "--as-drawn --normals",
                         "--quality 4x",
                         "--quality",
                         "--quality ' 40'",
                         "--quality '40 '",
                         "--quality 40.0",
                         "--quality 0x28",
                         "--quality +-40",
                         "--sphere 1,2,3",
                         "--sphere 1,2,3,x",
                         "--sphere 1,2,3,4,5",
                         "--sphere ,1,2,3",
                         "--sphere 1e999,0,0,1",
                         "--sphere 1e-400,0,0,1",
                         "--sphere inf,0,0,1",
                         "--sphere nan,0,0,1",
                         "--sphere ' 1,0,0,1'",
                         "--sphere '1 ,0,0,1'",
                         "--sphere '1, 0,0,1'",
                         "--format gltf",
                         "--count=yes",
                         "--normals --format stl",
                         "--weld --normals --format stl",
                         "--weld=yes"};
    // Each refusal must be exactly one line on standard error with nothing on standard output.
    // Since --output is appended, the bare "--quality" row has that word standing where its number
    // should be.
    for (const char* arguments : bad) {
        const ToolRun run = runTool(std::string(arguments) + " --output '" + target + "'", dir_);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
    // One check after the loop is enough, because a file left by one of the runs would still be
    // there.
    EXPECT_TRUE(entries(dir_).empty());

    // A number of a double's range beyond single precision is said to be out of range.
    for (const char* sphere : {"0,0,0,1e39", "-1e308,0,0,1", "0,3.5e38,0,1"}) {
        const ToolRun run = runTool(std::string("--sphere ") + sphere, dir_);
        EXPECT_EQ(run.exitCode, 2) << sphere;
        EXPECT_NE(run.err.find("out of range"), std::string::npos) << sphere << ": " << run.err;
    }

    // STL without --output is refused even though standard output is a plain file here. With
    // --count, where no mesh is printed, the next test shows it accepted.
    EXPECT_EQ(runTool("--format stl", dir_).exitCode, 2);
    EXPECT_EQ(runTool("--output '" + dir_ + "/missing/out.obj'", dir_).exitCode, 2);

    // The rename onto a directory fails after the whole mesh was written.
    const std::string blocked = dir_ + "/blocked.stl";
    ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
    const ToolRun run = runTool("--output '" + blocked + "'", dir_);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("blocked.stl"), std::string::npos) << run.err;
    // Only the folder made above may remain, so whatever the tool wrote before the failed rename
    // has to be gone.
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"blocked.stl"});
    rmdir(blocked.c_str());

    // A failed run keeps an earlier file as it was.
    ASSERT_EQ(runTool("--quality 10 --output '" + target + "'", dir_).exitCode, 0);
    // The comparison is with the bytes of a mesh that really was written, so a file emptied or
    // rewritten by the refused run would show.
    const std::string before = readFile(target);
    EXPECT_EQ(runTool("--quality 0 --output '" + target + "'", dir_).exitCode, 2);
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"out.obj"});
}

TEST_F(MetaballMesh, CountPrintsTheCountInsteadOfTheMesh)
{
    const std::string target = dir_ + "/scene.obj";
    const ToolRun run = runTool("--count --output '" + target + "'", dir_);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Eight fewer than the 3704 of --as-drawn at the same quality: the welded mesh is the default,
    // and its count is its own.
    EXPECT_EQ(run.out, "3696\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(entries(dir_).empty()) << "no file is written";
    // The count is that of the triangles the file would hold.
    EXPECT_EQ(runTool("--count --weld", dir_).out, "3696\n");
    EXPECT_EQ(runTool("--count --weld --format stl", dir_).out, "3696\n");
    EXPECT_EQ(runTool("--count --as-drawn", dir_).out, "3704\n");
}

// A surface cut open by the grid's box, or none at all, is said on stderr; the run still
// succeeds and writes what there is. A welded mesh is described after it is written.
TEST_F(MetaballMesh, WarningsSayWhenTheMeshIsOpenOrEmpty)
{
    const std::string open =
        "metaball-mesh: warning: the surface reaches the grid's -1..+1 box and is cut open there\n";
    const std::string empty =
        "metaball-mesh: warning: no surface inside the grid's -1..+1 box: the mesh is empty\n";
    // err is a reference. In the rows with "" it binds to a temporary string that lives as long as
    // the array, because the array is initialized with braces; filling the rows in another way
    // could leave it dangling.
    const struct {
        const char* arguments;
        const std::string& err;
        bool triangles;
        const char* shape;  // how the welded mesh's line starts, "" for none
    } cases[] = {
        {"", "", true, "closed, 1 part, volume "},
        {"--quality 10", "", true, "closed, 1 part, volume "},
        {"--sphere 0,0,0,1.5", open, true, "open ("},
        {"--sphere 0.9,0.9,0.9,0.2", open, true, "open ("},
        {"--sphere -0.5,0,0,0.3 --sphere 0.5,0,0,0.3", "", true, "closed, 2 parts, volume "},
        {"--sphere 0,0,0,2", empty, false, ""},
        {"--sphere 9,0,0,1", empty, false, ""},
        {"--sphere 0,0,0,0", empty, false, ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments, dir_);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        // The warning has to come first, and the rest of the check cuts the text at its length, so
        // a mismatch ends the test here.
        ASSERT_EQ(run.err.substr(0, c.err.size()), c.err) << c.arguments;
        const std::string shape = run.err.substr(c.err.size());
        // An empty mesh has no shape to describe, so the warning must be all there is.
        if (*c.shape == '\0') {
            EXPECT_EQ(shape, "") << c.arguments;
        } else {
            EXPECT_EQ(shape.rfind(std::string("metaball-mesh: ") + c.shape, 0), 0u)
                << c.arguments << ": " << shape;
            EXPECT_NE(shape.find(" grid units^2\n"), std::string::npos) << shape;
            EXPECT_EQ(std::count(shape.begin(), shape.end(), '\n'), 1) << shape;
        }
        // The leading newline ties the match to the start of a line, so an "f " within a comment
        // does not count as a face.
        EXPECT_EQ(run.out.find("\nf ") != std::string::npos, c.triangles) << c.arguments;
        // With --count or --as-drawn the shape line is absent, so standard error holds the warning
        // alone or nothing.
        EXPECT_EQ(runTool(std::string(c.arguments) + " --count", dir_).err, c.err) << c.arguments;
        EXPECT_EQ(runTool(std::string(c.arguments) + " --as-drawn", dir_).err, c.err) << c.arguments;
    }
}

// Uses of each undirected edge of the faces' vertex indices.
std::map<std::pair<long, long>, int> edgeUses(const std::vector<std::vector<long>>& faces)
{
    std::map<std::pair<long, long>, int> uses;
    for (const auto& f : faces) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            // The last corner pairs with the first, and the smaller index goes first, so both
            // directions of an edge share one key. Face 1,2,3 counts the edges 1-2, 2-3 and 1-3.
            const long a = f[i], b = f[(i + 1) % f.size()];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    return uses;
}

// Zero means that the surface is closed. An edge used once lies on an open border, and one used
// three or more times joins too many faces. An empty list also gives zero, so callers check the
// number of faces separately.
int edgesNotUsedTwice(const std::vector<std::vector<long>>& faces)
{
    int bad = 0;
    for (const auto& [edge, count] : edgeUses(faces)) bad += count != 2;
    return bad;
}

// The welded OBJ of the scene, read as a mesh reader would: every face's corners name
// vertex lines, and every edge is shared by exactly two faces, at every quality.
TEST_F(MetaballMesh, WeldedSceneFilesAreClosedAtEveryQuality)
{
    for (const int quality : {10, 20, 32, 40, 50, 64, 85, 100}) {
        const ToolRun run = runTool("--quality " + std::to_string(quality), dir_);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line;
        long vertices = 0;
        std::vector<std::vector<long>> faces;
        while (std::getline(lines, line)) {
            if (line.rfind("v ", 0) == 0) {
                ++vertices;
            } else if (line.rfind("f ", 0) == 0) {
                long a, b, c;
                // The starred fields read a normal index without storing it and do not count
                // towards the 3, but a corner without "//" and a number would still end the match
                // early.
                ASSERT_EQ(std::sscanf(line.c_str(), "f %ld//%*d %ld//%*d %ld//%*d", &a, &b, &c), 3) << line;
                // vertices is the number read so far, so this also requires each corner's vertex
                // line to come before the face that uses it.
                for (const long i : {a, b, c}) ASSERT_TRUE(i >= 1 && i <= vertices) << line;
                faces.push_back({a, b, c});
            }
        }
        EXPECT_EQ(edgesNotUsedTwice(faces), 0) << "quality " << quality;
        // Ties the number of face lines to what --count prints, which also rules out an empty mesh
        // passing as closed unless the tool counted zero too.
        EXPECT_EQ(std::to_string(faces.size()) + "\n",
                  runTool("--count --quality " + std::to_string(quality), dir_).out);
    }
}

// The welded STL holds the same triangles with shared corners at exactly one position, so a
// reader that joins corners by position finds a closed mesh; PLY and OBJ carry per-vertex
// normals on request.
TEST_F(MetaballMesh, WeldedStlAndNormalsInObjAndPly)
{
    const std::string stlPath = dir_ + "/welded.stl";
    ASSERT_EQ(runTool("--weld --output '" + stlPath + "'", dir_).exitCode, 0);
    const std::string stl = readFile(stlPath);
    ASSERT_EQ(stl.size(), 84 + 50 * 3696u);
    std::map<std::string, long> corners;
    std::vector<std::vector<long>> faces;
    for (std::size_t t = 0; t < 3696; ++t) {
        faces.emplace_back();
        for (int k = 0; k < 3; ++k) {
            // The key is a corner's 12 raw bytes, so two corners are joined only if their
            // coordinates agree bit for bit. A difference in the last digit would leave edges used
            // once.
            const std::string key = stl.substr(84 + 50 * t + 12 + 12 * k, 12);
            // A new position gets the next number, starting at 0, since the size is read before
            // the insertion. For a known position emplace changes nothing and returns the entry
            // already there.
            faces.back().push_back(corners.emplace(key, static_cast<long>(corners.size())).first->second);
        }
    }
    EXPECT_EQ(edgesNotUsedTwice(faces), 0);

    const ToolRun obj = runTool("--weld --normals", dir_);
    ASSERT_EQ(obj.exitCode, 0) << obj.err;
    std::istringstream objLines(obj.out);
    std::string line;
    std::size_t vertices = 0, normals = 0, faceCount = 0;
    while (std::getline(objLines, line)) {
        float x, y, z;
        long a, na, b, nb, c, nc;
        if (line.rfind("v ", 0) == 0) {
            ++vertices;
        } else if (std::sscanf(line.c_str(), "vn %f %f %f", &x, &y, &z) == 3) {
            ++normals;
            // The allowance of 1e-6 covers single-precision rounding in a unit vector.
            ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 1e-6) << line;
        } else if (line.rfind("f ", 0) == 0) {
            ++faceCount;
            ASSERT_EQ(std::sscanf(line.c_str(), "f %ld//%ld %ld//%ld %ld//%ld", &a, &na, &b, &nb, &c, &nc), 6)
                << line;
            // There is one normal for each vertex, in the same order, so both indices of a corner
            // must be equal.
            ASSERT_TRUE(a == na && b == nb && c == nc) << line;
        }
    }
    EXPECT_EQ(normals, vertices);
    EXPECT_EQ(faceCount, 3696u);

    const ToolRun ply = runTool("--weld --normals --format ply", dir_);
    ASSERT_EQ(ply.exitCode, 0) << ply.err;
    std::istringstream plyLines(ply.out);
    std::size_t plyVertices = 0;
    while (std::getline(plyLines, line) && line != "end_header") {
        // Only the matching header line changes the number. Were that line absent, it would stay 0
        // and the comparison with the OBJ's vertices would fail.
        std::sscanf(line.c_str(), "element vertex %zu", &plyVertices);
    }
    EXPECT_EQ(plyVertices, vertices);
    EXPECT_NE(ply.out.find("property float z\nproperty float nx\nproperty float ny\nproperty float nz\n"),
              std::string::npos);
    ASSERT_TRUE(std::getline(plyLines, line));
    // A vertex line holds nine values when normals are asked for: the position, the normal and
    // then the three grey channels.
    float v[6];
    int grey[3];
    ASSERT_EQ(std::sscanf(line.c_str(), "%f %f %f %f %f %f %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                          &v[5], &grey[0], &grey[1], &grey[2]),
              9)
        << line;
}

// Follows symbolic links and returns 0 if the path cannot be examined; 0 passes none of the file
// type tests.
mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// lstat looks at the link itself, so a link whose target does not exist still counts.
bool isLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A regular file is replaced whole, keeping its mode; through a symbolic link it is the file
// the link points to, and the link stays.
TEST_F(MetaballMesh, OutputReplacesTheRegularFileAndKeepsItsMode)
{
    // The mesh sent to standard output serves as the reference, and each written file must match
    // it byte for byte.
    const std::string mesh = runTool("--quality 10", dir_).out;
    ASSERT_FALSE(mesh.empty());
    const std::string target = dir_ + "/kept.obj";
    std::ofstream(target) << "old\n";
    // The file is made readable by its owner alone, so a replacement created with ordinary default
    // permissions would be noticed.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    // Relative link targets are resolved from the link's own folder, not from the working
    // directory of the run. Nothing named later.obj exists yet.
    ASSERT_EQ(symlink("kept.obj", (dir_ + "/link.obj").c_str()), 0);
    ASSERT_EQ(symlink("later.obj", (dir_ + "/dangling.obj").c_str()), 0);

    for (const char* name : {"kept.obj", "link.obj"}) {
        const ToolRun run = runTool("--quality 10 --output '" + dir_ + "/" + name + "'", dir_);
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(readFile(target), mesh) << name;
        EXPECT_EQ(modeOf(target) & 07777, 0600u) << name;
        // Puts the old text back, so the round through the link cannot pass on the mesh that the
        // first round left.
        std::ofstream(target) << "old\n";
    }
    EXPECT_TRUE(isLink(dir_ + "/link.obj"));
    const ToolRun run = runTool("--quality 10 --output '" + dir_ + "/dangling.obj'", dir_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(isLink(dir_ + "/dangling.obj"));
    EXPECT_EQ(readFile(dir_ + "/later.obj"), mesh) << "the file the link names is made";
    std::vector<std::string> names = entries(dir_);
    // The folder's order is unspecified. The full list also shows that no temporary file was left
    // behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling.obj", "kept.obj", "later.obj", "link.obj"}));
}

// A device to write into. As root, a node of our own in the test's folder: a tool that replaced
// the file it is given by a regular file would otherwise replace the machine's own device.
std::string deviceNode(const std::string& dir, const char* name, unsigned minor)
{
    if (geteuid() != 0)
        return std::string("/dev/") + name;
    // Major number 1 with minor 3 or 7 is the null or the full device on Linux. If the node cannot
    // be made, the result is an empty string, which callers check before use.
    const std::string path = dir + "/" + name;
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? path : std::string();
}

// What is no regular file is written as it stands: a device stays a device, a FIFO's reader
// gets the mesh, and "-" or /dev/stdout (also through a link) is standard output.
TEST_F(MetaballMesh, OutputWritesDevicesFifosAndStandardOutputDirectly)
{
    const std::string mesh = runTool("--quality 10", dir_).out;
    ASSERT_EQ(symlink("/dev/stdout", (dir_ + "/out.obj").c_str()), 0);
    std::vector<std::string> standardOutputs = {"-", dir_ + "/out.obj"};
    if (geteuid() != 0)
        standardOutputs.push_back("/dev/stdout");
    // As root the direct name /dev/stdout is left out, and the link out.obj still covers it.
    for (const std::string& name : standardOutputs) {
        const ToolRun run = runTool("--quality 10 --output '" + name + "'", dir_);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, mesh) << name;
    }
    EXPECT_TRUE(isLink(dir_ + "/out.obj"));
    // The last check of this test expects the FIFO alone in the folder, so the link and any device
    // node of our own are removed on the way.
    std::remove((dir_ + "/out.obj").c_str());

    const std::string null = deviceNode(dir_, "null", 3);
    ASSERT_FALSE(null.empty());
    const ToolRun toNull = runTool("--quality 10 --output '" + null + "'", dir_);
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    EXPECT_TRUE(S_ISCHR(modeOf(null))) << null << " is still a device";
    // Only a node made in the test's folder may be removed, never the system's own device.
    if (null != "/dev/null")
        std::remove(null.c_str());

    const std::string fifo = dir_ + "/pipe.obj";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO waits for the other end, so reader and tool must run at the same time. The
    // thread ends once a writer has opened the FIFO and closed it again, and join makes received
    // ready to compare.
    std::thread reader([&] { received = readFile(fifo); });
    const ToolRun run = runTool("--quality 10 --output '" + fifo + "'", dir_);
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(received, mesh);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"pipe.obj"});
}

// Every failed write names the file and the system's reason, fails the run and leaves no file.
TEST_F(MetaballMesh, WriteErrorsSayWhyAndLeaveNoFile)
{
    // Each write to this device fails for lack of space, which gives a write error without filling
    // a disk.
    const std::string full = deviceNode(dir_, "full", 7);
    ASSERT_FALSE(full.empty());
    const ToolRun toFull = runTool("--output '" + full + "'", dir_);
    EXPECT_EQ(toFull.exitCode, 2);
    EXPECT_EQ(toFull.err, "metaball-mesh: cannot write " + full + ": No space left on device\n");
    EXPECT_TRUE(S_ISCHR(modeOf(full))) << full << " is still a device";
    if (full != "/dev/full")
        std::remove(full.c_str());

    // Beyond the file-size limit (ulimit -f counts blocks of 1024 bytes).
    const ToolRun big =
        runTool("--quality 60 --output big.obj", dir_, "cd '" + dir_ + "' && ulimit -f 16 && ");
    // The limit of 16 blocks is 16384 bytes. Crossing it also raises SIGXFSZ, which by default
    // kills the process, so exit code 2 and a message require the tool to outlive that signal. The
    // cd in the prefix makes the relative name land in the test's folder.
    EXPECT_EQ(big.exitCode, 2);
    EXPECT_EQ(big.err, "metaball-mesh: cannot write big.obj: File too large\n");
    EXPECT_TRUE(entries(dir_).empty());
}

// Seconds of work: many small sources on a fine grid, on one thread.
std::vector<std::string> slowArguments(const std::string& output)
{
    // The list begins with the program itself, as execv expects, and since no shell reads it the
    // paths need no quotes.
    std::vector<std::string> arguments = {METABALL_MESH_PATH, "--quality", "300", "--jobs", "1",
                                          "--output",         output};
    for (int i = 0; i < 3000; ++i) {
        arguments.push_back("--sphere");
        // x runs from -0.4 to 0.4 in 17 steps and y from -0.4 to 0.35 in 13. The pattern repeats
        // after 221 sources, so the 3000 add work without spreading further.
        arguments.push_back(std::to_string((i % 17) / 20.0 - 0.4) + "," +
                            std::to_string((i % 13) / 16.0 - 0.4) + ",0,0.01");
    }
    return arguments;
}

// CPU time the process has used, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself contain blanks or
    // parentheses, so counting starts after the last one.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    // Skipping ") " makes field 3 the first one read, which is why the loop starts at 3. Fields 14
    // and 15 are the user and system time.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// SIGINT or SIGTERM while the mesh is computed ends the run by that signal and leaves the old
// file as it was, with no temporary file beside it.
TEST_F(MetaballMesh, InterruptionLeavesTheOldFileAndNoTemporaryOne)
{
    const std::string target = dir_ + "/out.obj";
    for (int signal : {SIGINT, SIGTERM}) {
        std::ofstream(target) << "old\n";
        // The list is built before the fork and must outlive argv, which only points into its
        // strings. That leaves the child with nothing but system calls and signal settings before
        // execv.
        const std::vector<std::string> arguments = slowArguments(target);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // A signal ignored by the parent stays ignored across execv, so the defaults are set
            // again; otherwise the tool might start out deaf to the signal under test.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and buffers copied from
            // the test process, and the parent then sees a normal exit instead of a signal.
            _exit(127);
        }
        // Interrupt once it is well into its work.
        testing_support::waitUntil([&] { return cpuTicks(pid) >= 20; }, std::chrono::seconds(60),
                                   std::chrono::milliseconds(5));
        // The child has not been waited for yet, so its pid cannot have been reused and kill
        // succeeds even if it has already ended. A run that finished too early shows up in the
        // status check instead.
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The process must really die by the signal. A tool that caught it and then exited with a
        // code of its own would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "signal " << signal << ", status " << status;
        EXPECT_EQ(readFile(target), "old\n") << "signal " << signal;
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"out.obj"}) << "signal " << signal;
    }
}

// The positions of an STL file's corners.
std::vector<std::array<float, 3>> stlCorners(const std::string& stl)
{
    std::vector<std::array<float, 3>> corners;
    // Takes whole facets only, so a cut-off tail is ignored. Shared corners are listed once for
    // each triangle that uses them.
    for (std::size_t facet = 84; facet + 50 <= stl.size(); facet += 50) {
        for (int k = 0; k < 3; ++k)
            corners.push_back({floatAt(stl, facet + 12 + 12 * k), floatAt(stl, facet + 16 + 12 * k),
                               floatAt(stl, facet + 20 + 12 * k)});
    }
    return corners;
}

// The longest side of the box around the corners, parallel to the axes. It needs at least one
// corner, because the found elements are read without a check for the end.
double largestExtent(const std::vector<std::array<float, 3>>& corners)
{
    double extent = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] =
            std::minmax_element(corners.begin(), corners.end(),
                                [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
        extent = std::max(extent, double((*high)[axis]) - (*low)[axis]);
    }
    return extent;
}

// The number after `label` in the shape line.
double shapeFigure(const std::string& err, const std::string& label)
{
    // Reads the number directly after the first match of label, up to the unit that follows, so
    // label must include its trailing blank. A missing label gives -1, which no real volume or
    // area equals.
    const std::size_t at = err.find(label);
    return at == std::string::npos ? -1.0 : std::atof(err.c_str() + at + label.size());
}

// The default is the closed welded mesh; --size makes its largest extent that many millimetres
// and --scale multiplies its coordinates, and the shape line follows in those units.
TEST_F(MetaballMesh, SizeAndScaleGiveMillimetres)
{
    const std::string plain = dir_ + "/plain.stl", sized = dir_ + "/sized.stl", scaled = dir_ + "/scaled.stl";
    const ToolRun plainRun = runTool("--output '" + plain + "'", dir_);
    ASSERT_EQ(plainRun.exitCode, 0) << plainRun.err;
    EXPECT_EQ(plainRun.err.rfind("metaball-mesh: closed, 1 part, volume ", 0), 0u) << plainRun.err;
    EXPECT_NE(plainRun.err.find(" grid units^3, area "), std::string::npos) << plainRun.err;
    const ToolRun sizedRun = runTool("--size 120 --output '" + sized + "'", dir_);
    ASSERT_EQ(sizedRun.exitCode, 0) << sizedRun.err;
    const ToolRun scaledRun = runTool("--scale=10 --output '" + scaled + "'", dir_);
    ASSERT_EQ(scaledRun.exitCode, 0) << scaledRun.err;
    for (const ToolRun* run : {&sizedRun, &scaledRun}) {
        EXPECT_EQ(run->err.rfind("metaball-mesh: closed, 1 part, volume ", 0), 0u) << run->err;
        EXPECT_NE(run->err.find(" mm^3, area "), std::string::npos) << run->err;
        EXPECT_NE(run->err.find(" mm^2\n"), std::string::npos) << run->err;
    }

    const std::string plainStl = readFile(plain), sizedStl = readFile(sized), scaledStl = readFile(scaled);
    // The text header is the only place in a binary STL that can name the unit, as the format has
    // no field for it.
    EXPECT_NE(sizedStl.substr(0, 80).find("millimetres"), std::string::npos);
    EXPECT_EQ(plainStl.size(), sizedStl.size());
    const auto plainCorners = stlCorners(plainStl), scaledCorners = stlCorners(scaledStl);
    EXPECT_NEAR(largestExtent(stlCorners(sizedStl)), 120.0, 120.0 * 1e-6);
    ASSERT_EQ(plainCorners.size(), scaledCorners.size());
    for (std::size_t i = 0; i < plainCorners.size(); ++i) {
        // The product is formed in double and then rounded once to float. The tool's coordinates
        // must equal that exactly, with no tolerance.
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(scaledCorners[i][k], static_cast<float>(plainCorners[i][k] * 10.0)) << i;
    }
    const double volume = shapeFigure(plainRun.err, "volume "), area = shapeFigure(plainRun.err, "area ");
    ASSERT_GT(volume, 0.0);
    // A factor of 10 on lengths makes 1000 on volumes and 100 on areas. The allowance covers the
    // limited digits printed in the shape line.
    EXPECT_NEAR(shapeFigure(scaledRun.err, "volume "), 1000 * volume, volume * 1e-2);
    EXPECT_NEAR(shapeFigure(scaledRun.err, "area "), 100 * area, area * 1e-2);
    // The plain mesh lies within a box 2 wide, so the factor is at least 60 and its cube at least
    // 216000. An allowance of ten plain volumes is then less than 0.005 percent of the expected
    // figure.
    const double factor = 120.0 / largestExtent(plainCorners);
    EXPECT_NEAR(shapeFigure(sizedRun.err, "volume "), volume * factor * factor * factor, volume * 10);

    // OBJ and PLY name the unit in their comments.
    const ToolRun obj = runTool("--size 50", dir_);
    EXPECT_NE(obj.out.find("# coordinates in millimetres (STL's convention), largest extent 50 mm\n"),
              std::string::npos);
    const ToolRun ply = runTool("--scale 2.5 --format ply", dir_);
    EXPECT_NE(ply.out.find("comment coordinates in millimetres (STL's convention), 2.5 mm per unit"),
              std::string::npos);
}

// Past the scene's qualities the files are the same for every number of threads, and the welded
// mesh stays closed.
TEST_F(MetaballMesh, FineGridsGiveTheSameFileForEveryJobCount)
{
    for (const char* format : {"obj", "stl"}) {
        std::string first;
        for (const char* jobs : {"1", "3", "8"}) {
            // The same path is used for each number of jobs, so the file must be read before the
            // next run replaces it.
            const std::string path = dir_ + "/fine." + format;
            const ToolRun run =
                runTool(std::string("--quality 333 --jobs ") + jobs + " --output '" + path + "'", dir_);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err.rfind("metaball-mesh: closed, 1 part, volume ", 0), 0u) << run.err;
            const std::string file = readFile(path);
            // The file made by one job becomes the reference for the others.
            if (first.empty())
                first = file;
            // A plain comparison keeps a failure from printing both of these large files.
            EXPECT_TRUE(file == first) << format << " with " << jobs << " jobs";
        }
    }
    EXPECT_EQ(runTool("--count --as-drawn --quality 333 --jobs 1", dir_).out,
              runTool("--count --as-drawn --quality 333 --jobs 7", dir_).out);
}

// A source exactly on a grid point: no NaN or infinite number in any file, and how many
// triangles were left out said on stderr and in the file's comment.
TEST_F(MetaballMesh, TrianglesThatAreNotFiniteAreLeftOutAndCounted)
{
    // 1e-45 rounds to the smallest single-precision number and not to zero, so the source still
    // counts. The trailing blank lets further options be appended.
    const std::string arguments = "--quality 64 --sphere 0,0,0,1e-45 ";
    const std::string stl = dir_ + "/point.stl";
    const ToolRun drawnStl = runTool(arguments + "--as-drawn --output '" + stl + "'", dir_);
    EXPECT_EQ(drawnStl.exitCode, 0);
    EXPECT_NE(drawnStl.err.find(
                  "metaball-mesh: warning: 8 triangles left out: a coordinate or normal was not finite"),
              std::string::npos)
        << drawnStl.err;
    const std::string file = readFile(stl);
    // All of the drawn triangles were left out, so the file is just the header and the count, with
    // no facets.
    ASSERT_EQ(file.size(), 84u);
    EXPECT_NE(file.substr(0, 80).find("8 non-finite left out"), std::string::npos);

    const ToolRun drawnObj = runTool(arguments + "--as-drawn", dir_);
    EXPECT_NE(drawnObj.out.find("# 8 triangles left out: a coordinate or normal was not finite\n"),
              std::string::npos)
        << drawnObj.out;
    for (const char* more : {"", "--format ply", "--as-drawn --format ply"}) {
        const ToolRun run = runTool(arguments + more, dir_);
        EXPECT_EQ(run.exitCode, 0) << more;
        std::string lower = run.out;
        // Lower case catches each spelling of the two words, and the cast is needed because
        // tolower is undefined for negative values. The whole output is searched, so the tool's
        // own comments must avoid those letters too; "not finite" does.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower.find("nan"), std::string::npos) << more << ": " << run.out;
        EXPECT_EQ(lower.find("inf"), std::string::npos) << more << ": " << run.out;
        EXPECT_NE(run.out.find(" triangles left out: a coordinate or normal was not finite"),
                  std::string::npos)
            << more << ": " << run.out;
        EXPECT_NE(run.err.find(" triangles left out"), std::string::npos) << more;
    }
}

// A run longer than a second shows how far it has come on a terminal, and nowhere else.
TEST_F(MetaballMesh, ProgressShowsOnATerminalOnly)
{
    // One thread and 1500 sources keep the run long enough for progress to appear. The same
    // arguments are used for both runs, so the terminal is the only difference.
    std::string slow = "--count --quality 300 --jobs 1";
    for (int i = 0; i < 1500; ++i) {
        slow += " --sphere " + std::to_string((i % 17) / 20.0 - 0.4) + "," +
                std::to_string((i % 13) / 16.0 - 0.4) + ",0,0.01";
    }
    // Here standard error goes to a file, so nothing may be shown on it. The count this run prints
    // is looked for again in the terminal's text.
    const ToolRun piped = runTool(slow, dir_);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(piped.err.empty()) << piped.err;
    // script(1) gives the run a terminal, and writes what the terminal showed to its file.
    const std::string typescript = dir_ + "/typescript";
    // The outer double quotes pass the whole command to script as one argument, and the single
    // quotes inside protect the tool's path. With -e script returns the command's own exit code,
    // which the next check relies on.
    const std::string command = "script -qec \"'" + std::string(METABALL_MESH_PATH) + "' " + slow + "\" '" +
                                typescript + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string shown = readFile(typescript);
    // The carriage return takes the cursor back to the start of the line, so each report
    // overwrites the one before it.
    EXPECT_NE(shown.find("\rmetaball-mesh: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("% of the grid ("), std::string::npos) << shown;
    // Wiped before the count, which is the last line.
    EXPECT_NE(shown.find("\r" + piped.out.substr(0, piped.out.size() - 1)), std::string::npos) << shown;
}

}  // namespace
