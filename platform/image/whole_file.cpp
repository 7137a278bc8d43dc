/*
 * Opens, measures, checks against the cap and then reads, in that order, so no buffer is made for
 * a file that is refused. The ReadableFile closes itself on each return.
 */
#include "platform/image/whole_file.h"

#include <utility>

#include "platform/image/readable_file.h"

namespace platform {

FileStatus readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out)
{
    ReadableFile file;
    const FileStatus opened = file.open(path);
    if (opened != FileStatus::Ok)
        return opened;
    std::uint64_t size = 0;
    if (!file.size(&size))
        return FileStatus::ReadFailed;
    if (size > maxBytes)
        return FileStatus::TooLarge;
    std::string content(std::size_t(size), '\0');
    std::size_t got = 0;
    // One read may deliver less than asked, so reading goes on from `got`. Bytes added after
    // measuring are left out.
    while (got < content.size()) {
        const std::ptrdiff_t n = file.read(&content[got], content.size() - got);
        if (n < 0)
            return FileStatus::ReadFailed;
        if (n == 0)
            break;  // the file shrank since it was measured: what it holds now is what there is
        got += std::size_t(n);
    }
    content.resize(got);
    // Moved only now, so a failed read leaves the caller's string as it was.
    out = std::move(content);
    return FileStatus::Ok;
}

}  // namespace platform
