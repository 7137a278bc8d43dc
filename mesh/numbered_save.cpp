/*
 * Samples the surface before claiming a name, then writes the file, and offers and measures it
 * only once it has closed without error. Each failure returns early with a problem text and saved
 * still false.
 */
#include "mesh/numbered_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mesh/mesh_shape.h"
#include "mesh/mesh_writers.h"
#include "mesh/new_file.h"
#include "mesh/saved_file_offer.h"

namespace metaball_mesh {

namespace {

// Beyond this many files in one folder something else is wrong.
constexpr int kMostNumbers = 999999;

}  // namespace

SaveResult saveNumberedStl(const SurfaceRequest& request, const std::string& folder)
{
    SurfaceRequest welded = request;
    welded.form = SurfaceForm::Welded;
    welded.countOnly = false;
    const SampledSurface surface = sampleSurface(welded);

    SaveResult result;
    std::FILE* out = nullptr;
    for (int number = 1; out == nullptr; ++number) {
        if (number > kMostNumbers) {
            result.problem = "no free name from metaball-0001.stl to metaball-999999.stl";
            return result;
        }
        char name[32];
        std::snprintf(name, sizeof name, "metaball-%04d.stl", number);
        result.path = folder.empty() || folder == "." ? name : folder + "/" + name;
        out = createNewFile(result.path);
        // Only EEXIST moves on to the next number: with 0001 and 0002 taken, the third pass
        // creates 0003.
        if (out == nullptr && errno != EEXIST) {
            result.problem = std::string("cannot create ") + result.path + ": " + std::strerror(errno);
            return result;
        }
    }
    MeshNotes notes;
    notes.nonFinite = surface.nonFinite;
    // Cleared so that an EEXIST left by the search is not reported as the write's error.
    errno = 0;
    const bool written = writeWeldedStl(out, surface.welded, notes) && std::fflush(out) == 0;
    const int writeError = errno != 0 ? errno : EIO;
    // fclose is tested first so that the stream is closed even after a failed write, and before
    // the file is removed.
    if (std::fclose(out) != 0 || !written) {
        removeNewFile(result.path);
        result.problem = std::string("cannot write ") + result.path + ": " + std::strerror(writeError);
        return result;
    }
    result.saved = true;
    offerSavedFile(result.path);
    result.shape = describeShape(measureShape(surface.welded), "grid units");
    return result;
}

}  // namespace metaball_mesh
