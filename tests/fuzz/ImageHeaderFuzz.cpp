// Fuzz target: the picture header reading, over bytes in memory and over the same bytes handed
// out a few at a time as a file near its end hands them out; both must read the same. Then the
// bytes a decoder is given of a PNG or an icon.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/GlobalImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lumetta::MemorySource whole(bytes);
    const std::optional<lumetta::DeclaredPicture> declared = lumetta::DeclaredImage(whole);
    lumetta::MemorySource trickle(bytes, 7);
    if (lumetta::DeclaredImage(trickle) != declared)
        std::abort();
    if (lumetta::DeclaredImageSize(bytes) != (declared ? std::optional(declared->Size) : std::nullopt))
        std::abort();
    if (declared)
        static_cast<void>(lumetta::HasPixelsWithin(declared->Size, std::uint64_t{1} << 27));
    // What the decoder is given of a PNG or an icon: never longer, nothing more to leave out, and
    // of the size the whole file declares.
    if (const std::optional<std::string> kept = lumetta::PixelChunksOnly(bytes)) {
        if (kept->size() > size || lumetta::PixelChunksOnly(*kept))
            std::abort();
        if (!kept->empty() && declared && declared->Size.BuffersFit &&
            lumetta::DeclaredImageSize(*kept) != std::optional(declared->Size))
            std::abort();
    }
    return 0;
}
