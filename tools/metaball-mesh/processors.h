// How many processors this process may run on (processors_posix.cpp, processors_win32.cpp):
// its affinity mask, which taskset, cgroups' cpusets and job objects narrow; at least 1.
#pragma once

namespace metaball_mesh {

int usableProcessors();

}  // namespace metaball_mesh
