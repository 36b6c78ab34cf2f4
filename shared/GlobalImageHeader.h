#pragma once
// The size a picture file declares in its own header, read by hand before any decoder sees the
// file. The platform's decoders allocate whatever a header claims, and under Wine a claim past
// 2 GiB of pixels writes outside their buffers, so the claim has to be judged first. Other header
// fields size the decoders' buffers and loops as well (tiles, strips, frames, palettes, scans):
// those are judged here too.
// The reading needs no platform headers (a fuzz target builds it natively); the file access is in
// GlobalImageHeaderFile.cpp.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumetta {

struct DeclaredSize {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    // The pixels of every frame together, where the decoder holds all frames at once (GIF); 0 elsewhere.
    std::uint64_t FramePixels = 0;
    // False when another header field would size a decoder's buffer or loop past what any real
    // picture needs; the size is then the one read so far.
    bool BuffersFit = true;
    // The EXIF orientation, 1 to 8 (1: the pixels are stored upright): from a JPEG's Exif segment or
    // a TIFF's first directory. 1 also where none is given, its value lies outside 1 to 8, or the
    // structure that holds it is damaged.
    std::uint8_t Orientation = 1;
    bool operator==(const DeclaredSize&) const = default;
};

// What shows a photo of an EXIF orientation upright: quarter turns clockwise, then a mirror left
// to right. Nothing for 1 and for any value outside 1 to 8.
struct PhotoTurn {
    int QuarterTurns = 0;
    bool Mirror = false;
    bool SwapsSides() const { return QuarterTurns % 2 != 0; }
    bool operator==(const PhotoTurn&) const = default;
};
PhotoTurn UprightTurn(std::uint8_t orientation);


// Whether the size has no side of 0 and at most limit pixels, all frames together as well, and
// the buffers fit.
bool HasPixelsWithin(const DeclaredSize& size, std::uint64_t limit);

enum class PictureFormat : std::uint8_t { Jpeg, Png, Gif, Bmp, Tiff, Ico, Emf, Wmf };

// How a picture stores its pixels, as far as what a decoder holds for it follows from that.
struct StoredPixels {
    PictureFormat Format = PictureFormat::Jpeg;
    // The channels of a stored pixel (a palette index, grey: 1; grey with alpha: 2; colour: 3;
    // colour with alpha, CMYK: 4) and the bits of the whole pixel: a JPEG's components, a PNG's
    // colour type and depth, a BMP's bit count, a TIFF's samples and bits per sample (its first
    // directory's, the one that is shown), a GIF's index byte, an icon's 32-bit colour. None for
    // a metafile.
    std::uint32_t Channels = 0;
    std::uint32_t BitsPerPixel = 0;
    bool Palette = false;
    // A BMP's or a TIFF's compression field as stored (none: a BMP's 0, a TIFF's 1); 0 elsewhere.
    std::uint32_t Compression = 0;
    // A GIF's images on its screen; 1 elsewhere.
    std::uint64_t Images = 1;
    // The pixels of a TIFF's largest strip or tile, which its decoder reads whole; a row of a
    // picture stored uncompressed in one strip, which the decoder reads in pieces. 0 elsewhere.
    std::uint64_t ChunkPixels = 0;
    // The length of the whole file (or of the bytes read).
    std::uint64_t FileBytes = 0;
    // A PNG's transparency chunk (tRNS), for which the decoder gives every pixel an alpha.
    bool Transparency = false;
    bool operator==(const StoredPixels&) const = default;
};

// What a picture's header declares: its size, and how its pixels are stored.
struct DeclaredPicture {
    DeclaredSize Size;
    StoredPixels Pixels;
    bool operator==(const DeclaredPicture&) const = default;
};

// Random access to the bytes of a picture.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills out with size bytes from offset; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* out, std::size_t size) = 0;
    // Fills out with as many of size bytes from offset as are there; how many that was.
    virtual std::size_t ReadUpTo(std::uint64_t offset, void* out, std::size_t size) = 0;
    // How many bytes there are.
    virtual std::uint64_t Length() = 0;
};

// Bytes in memory, handed out by ReadUpTo at most `chunk` at a time (as a file may hand them out).
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::size_t chunk = SIZE_MAX) : bytes_(bytes), chunk_(chunk) {}
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) override;
    std::size_t ReadUpTo(std::uint64_t offset, void* out, std::size_t size) override;
    std::uint64_t Length() override { return bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t chunk_;
};

// The size a JPEG (first frame header), PNG, GIF (screen and every image), BMP, TIFF (every
// directory), ICO (every entry), EMF or placeable WMF declares; nothing for any other content or
// a header that cannot be read; with the orientation a JPEG or TIFF gives. Every length field is
// checked against what is there, and the walk through the file is bounded.
std::optional<DeclaredSize> DeclaredImageSize(ByteSource& bytes);
std::optional<DeclaredSize> DeclaredImageSize(std::string_view bytes);
// The same, with how the pixels are stored.
std::optional<DeclaredPicture> DeclaredImage(ByteSource& bytes);

// Likewise for a file; nothing also when it cannot be opened.
std::optional<DeclaredSize> DeclaredImageFileSize(const std::string& fileName);
std::optional<DeclaredPicture> DeclaredImageFile(const std::string& fileName);

// The bytes to give a decoder of a PNG, or of an icon's PNG entries: without the ancillary chunks
// that the pixels, their colour and their size as shown do not need (text, time, suggested
// palettes, private and unknown ones, a second chunk of a kind allowed once) and anything after
// the end. Every critical chunk stays, so that what the decoder refuses it still refuses.
// The platform's PNG reader reads every chunk it is given, one by one, and inflates compressed
// text whole. Kept chunks stay whole, CRC and all, in their order. Nothing when nothing would be
// left out, and for any other picture; empty for an icon whose entries overlap so that their
// pictures would take more room than the file.
std::optional<std::string> PixelChunksOnly(std::string_view bytes);

} // namespace lumetta
