// Ctrl+S in the running scene, typed through XTest: the surface on screen as the next free
// metaball-NNNN.stl in the working folder, the same bytes metaball-mesh writes for those sources
// and that quality, closed, and the picture on screen unchanged.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testing_support/wait.h"
#include "tests/app/scene_fixture.h"
#include "tests/app/scene_session.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The program runs in a folder of its own: the one the test works in while it lives.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder()
    {
        char pattern[] = "/tmp/scene-save-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr && getcwd(previous_, sizeof previous_) != nullptr &&
            chdir(pattern) == 0)
            path_ = pattern;
    }
    ~TemporaryWorkingFolder()
    {
        if (path_.empty())
            return;
        if (chdir(previous_) != 0)
            return;
        if (DIR* d = opendir(path_.c_str())) {
            while (dirent* e = readdir(d)) {
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    std::remove((path_ + "/" + e->d_name).c_str());
            }
            closedir(d);
        }
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    char previous_[4096] = {};
    std::string path_;
};

class SceneSaveTest : public TemporaryWorkingFolder,
                      public scene_test::SceneFixture<scene_test::SceneSession> {
protected:
    // Ctrl+S (Ctrl let go first when `controlFirst`), then the line the program prints once the
    // file is written.
    std::string saveAndWaitForLine(const std::string& name, bool controlFirst = false)
    {
        const std::size_t before = session_.process().outputSoFar().size();
        if (controlFirst) {
            session_.input().keyPress(XK_Control_L);
            session_.input().keyPress(XK_s);
            session_.input().keyRelease(XK_Control_L);
            session_.input().keyRelease(XK_s);
        } else {
            session_.input().keyTap(XK_s, testing_support::kControl);
        }
        std::string line;
        testing_support::waitUntil(
            [&] {
                session_.process().running();
                const std::string& out = session_.process().outputSoFar();
                const std::size_t start = out.find(name + ": ", before);
                const std::size_t end = start == std::string::npos ? start : out.find('\n', start);
                if (end == std::string::npos)
                    return false;
                line = out.substr(start, end - start);
                return true;
            },
            30s);
        return line;
    }
};

// Every edge of the STL's triangles, corners joined by their exact bytes, used once each way.
int edgesNotUsedOnceEachWay(const std::string& stl)
{
    std::map<std::string, int> corners;
    std::map<std::pair<int, int>, int> uses;
    for (std::size_t facet = 84; facet + 50 <= stl.size(); facet += 50) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = corners.emplace(stl.substr(facet + 12 + 12 * k, 12), int(corners.size())).first->second;
        for (int k = 0; k < 3; ++k) ++uses[{c[k], c[(k + 1) % 3]}];
    }
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        const auto back = uses.find({edge.second, edge.first});
        bad += count != 1 || back == uses.end() || back->second != 1;
    }
    return bad;
}

TEST_F(SceneSaveTest, CtrlSWritesTheClosedSurfaceOnScreenAndChangesNothingElse)
{
    ASSERT_FALSE(path().empty());
    // A file of the first name is kept as it is: the save takes the next.
    std::ofstream("metaball-0001.stl") << "keep\n";
    openWindowed();

    // At quality 20 (the key 2), which metaball-mesh is asked for too.
    session_.input().keyTap(XK_2);
    const testing_support::Image coarse = session_.pictureAfterChange(first_);
    const std::string line = saveAndWaitForLine("metaball-0002.stl");
    ASSERT_FALSE(line.empty()) << "no line for the saved file; output: " << session_.process().outputSoFar();
    EXPECT_EQ(line.rfind("metaball-0002.stl: closed, 1 part, volume ", 0), 0u) << line;
    EXPECT_NE(line.find(" grid units^3, area "), std::string::npos) << line;

    const std::string saved = readFile("metaball-0002.stl");
    ASSERT_GT(saved.size(), 84u);
    EXPECT_EQ(edgesNotUsedOnceEachWay(saved), 0) << "the saved mesh is closed";
    ASSERT_EQ(std::system(("'" METABALL_MESH_PATH "' --quality 20 --output reference.stl 2>/dev/null")), 0);
    EXPECT_TRUE(readFile("reference.stl") == saved) << "the file differs from metaball-mesh's";
    EXPECT_EQ(readFile("metaball-0001.stl"), "keep\n");

    // S held with Ctrl moved nothing: the frame is the one before.
    const testing_support::Image after = session_.settledPicture();
    EXPECT_EQ(testing_support::differenceCount(coarse, after, 0), 0) << "Ctrl+S changed the picture";

    // Each press saves once more, under the next free name; S let go after Ctrl still moves
    // nothing.
    EXPECT_FALSE(saveAndWaitForLine("metaball-0003.stl", true).empty());
    EXPECT_TRUE(readFile("metaball-0003.stl") == saved);
    EXPECT_FALSE(exists("metaball-0004.stl"));
    EXPECT_EQ(testing_support::differenceCount(coarse, session_.settledPicture(), 0), 0)
        << "S held past Ctrl moved the source";
    expectCleanExit();
}

}  // namespace
