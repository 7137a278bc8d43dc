/*
 * Reads the /proc/self/exe link and cuts its target after the last slash, so /opt/bin/tool gives
 * /opt/bin/.
 */
#include "program_folder.h"

#include <unistd.h>

#include <climits>

namespace lumora_buttons {

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string exe(path, std::size_t(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace lumora_buttons
