// A picture file's header read through the platform's file access; the reading itself is in
// GlobalImageHeader.cpp.
#include "shared/GlobalImageHeader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/Handles.h"

namespace lumetta {

namespace {

// A source over an open file, read through one window of its bytes.
class FileSource : public ByteSource {
public:
    // The one window holds 64 KiB, so ReadUpTo hands out at most that much per call and ReadAt
    // refuses any larger request.
    explicit FileSource(HANDLE file) : file_(file), window_(64 * 1024) {}

    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) override
    {
        // ReadUpTo never returns more than the window, so a request for, say, 70000 bytes fails
        // here instead of coming back short.
        return size <= window_.size() && ReadUpTo(offset, out, size) == size;
    }

    std::size_t ReadUpTo(std::uint64_t offset, void* out, std::size_t size) override
    {
        size = std::min(size, window_.size());
        // The window is reloaded whenever the request starts before it or runs past the bytes it
        // holds. A reload reads a whole window starting at the requested offset, so the reads that
        // follow it nearby are served from memory.
        if (offset < windowStart_ || offset - windowStart_ + size > windowLength_) {
            LARGE_INTEGER position;
            position.QuadPart = static_cast<LONGLONG>(offset);
            DWORD read = 0;
            // An offset above INT64_MAX cannot be a file position, so nothing is read and 0 is
            // returned.
            if (offset > static_cast<std::uint64_t>(INT64_MAX) || !SetFilePointerEx(file_, position, nullptr, FILE_BEGIN) ||
                !ReadFile(file_, window_.data(), static_cast<DWORD>(window_.size()), &read, nullptr))
                return 0;
            windowStart_ = offset;
            windowLength_ = read;
        }
        // Near the end of the file the window holds fewer bytes than asked for. For a 100-byte
        // file, a read of 20 at offset 90 reloads at 90, gets 10 bytes back and returns 10.
        const std::size_t there = static_cast<std::size_t>(std::min<std::uint64_t>(size, windowLength_ - (offset - windowStart_)));
        std::memcpy(out, window_.data() + (offset - windowStart_), there);
        return there;
    }

    std::uint64_t Length() override
    {
        LARGE_INTEGER size{};
        // 0 when the size cannot be got.
        return GetFileSizeEx(file_, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    }

private:
    HANDLE file_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    std::uint64_t windowLength_ = 0;
};

} // namespace

std::optional<DeclaredPicture> DeclaredImageFile(const std::string& fileName)
{
    // Write and delete sharing let a file another program holds open still be read.
    const HANDLE opened = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const ui::KernelHandle file(opened);
    FileSource source(file.Get());
    return DeclaredImage(source);
}

std::optional<DeclaredSize> DeclaredImageFileSize(const std::string& fileName)
{
    const std::optional<DeclaredPicture> picture = DeclaredImageFile(fileName);
    return picture ? std::optional(picture->Size) : std::nullopt;
}

} // namespace lumetta
