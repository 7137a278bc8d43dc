#include "mesh/saved_file_offer.h"

namespace metaball_mesh {

// The file is already in its folder.
void offerSavedFile(const std::string&) {}

}  // namespace metaball_mesh
