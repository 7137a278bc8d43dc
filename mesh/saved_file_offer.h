// What becomes of a file the scene has saved, once it is written whole
// (saved_file_offer_desktop.cpp, saved_file_offer_web.cpp).
#pragma once

#include <string>

namespace metaball_mesh {

// On a desktop the file stays where it was written, in the folder the person looks in; a web
// page's files live only in its memory, so there the browser is handed it as a download.
void offerSavedFile(const std::string& path);

}  // namespace metaball_mesh
