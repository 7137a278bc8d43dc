/*
 * Hands a saved file to the browser by wrapping its bytes in a blob and clicking a temporary
 * download link.
 */
#include <emscripten.h>

#include "mesh/saved_file_offer.h"

namespace metaball_mesh {
namespace {

// clang-format off
EM_JS(void, downloadPageFile, (const char* path), {
    const name = UTF8ToString(path);
    const url = URL.createObjectURL(new Blob([FS.readFile(name)], {type: 'model/stl'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name.split('/').pop();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
});
// clang-format on

}  // namespace

void offerSavedFile(const std::string& path)
{
    // The script copies the name before it returns, so the pointer need not outlive the call.
    downloadPageFile(path.c_str());
}

}  // namespace metaball_mesh
