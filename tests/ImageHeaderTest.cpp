// Picture headers read by hand: hostile sizes are seen and refused before any decoder runs.
#include "shared/GlobalImageHeader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ImageBytes.h"
#include "ImageSupport.h"
#include "TestSupport.h"
#include "shared/GlobalGraphics.h"

using namespace lumetta;
using namespace lumetta::test;

namespace {

// One directory with a first unrelated tag, then width and height of the given type (3 SHORT, 4 LONG).
std::string Tiff(bool bigEndian, std::uint16_t type, std::uint32_t width, std::uint32_t height)
{
    // The directory starts with tag 254 (value 0), so width and height are never its first entry.
    // The type is given as it stands, which lets a caller pass 2 (text) to get a size the reader
    // must refuse.
    return TiffWriter(bigEndian).Directory({{254, 4, {0}}, {256, type, {width}}, {257, type, {height}}}).Bytes();
}

// One directory of the given entries (by default an 8 x 6 picture's) and a private entry (tag
// 65000) of a type and a count, its values at offset (below 0: back from the end).
std::string WithPrivateEntry(bool bigEndian, std::uint16_t type, std::uint32_t count, std::int64_t offset,
                             std::vector<TiffEntry> entries = {{256, 3, {8}}, {257, 3, {6}}})
{
    // The private entry goes last because 65000 is above every tag the callers give, and the
    // writer wants entries in tag order. It is written with no values; its count and offset are
    // set below.
    entries.push_back({65000, type, {}});
    std::string tiff = TiffWriter(bigEndian).Directory(entries).Bytes();
    // Example: an offset of -8 with two LONGs puts the values at end - 8, so they end exactly at
    // the last byte. An offset of -7 makes them run one byte past it.
    const auto end = static_cast<std::int64_t>(tiff.size());
    const auto at = static_cast<std::uint32_t>(offset < 0 ? end + offset : offset);
    // Count and offset are encoded in the directory's byte order, four bytes each.
    const std::string fields = bigEndian ? Bytes().U32BE(count).U32BE(at).Data() : Bytes().U32(count).U32(at).Data();
    // The last 12 bytes are the final entry's count and value fields plus the 4-byte link, so the
    // 8 bytes at size - 12 are exactly that entry's count and offset. This holds only while the
    // directory is the last thing written.
    return tiff.replace(tiff.size() - 12, 8, fields);
}

// Pages of the given sizes, each one strip of uncompressed red RGB (pixels only for small pages);
// a first page marked as a reduced image of the next.
std::string PagedTiff(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pages, bool reducedFirst = false)
{
    // Every page is little-endian, and each call to Directory links the new page from the one
    // before.
    TiffWriter tiff(false);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto [width, height] = pages[i];
        std::string rgb;
        // Pixels are stored only for pages of at most 4096 pixels. A 160 x 120 page has 19200, so
        // it gets none, and neither does 60000 x 60000.
        for (std::uint32_t p = 0; width * height <= 4096 && p < width * height; ++p)
            rgb += std::string("\xFF\0\0", 3);
        // A page without pixels still points its strip at 64 real zero bytes, so the offset lies
        // inside the file.
        const std::uint32_t at = tiff.Data(rgb.empty() ? std::string(64, '\0') : rgb);
        // These are standard TIFF tags: 254 with 1 marks a reduced image, 259 1 is no compression,
        // 262 2 is RGB, 277 3 gives three samples, and 278 makes one strip of every row. The strip
        // byte count 279 declares width x height x 3 whatever was stored.
        tiff.Directory({{254, 4, {reducedFirst && i == 0 ? 1u : 0u}}, {256, 4, {width}}, {257, 4, {height}},
                        {258, 3, {8, 8, 8}}, {259, 3, {1}}, {262, 3, {2}}, {273, 4, {at}}, {277, 3, {3}},
                        {278, 4, {height}}, {279, 4, {width * height * 3}}});
    }
    return tiff.Bytes();
}

// A nonzero framePixels is the total the frames of an animation or screen declare. It stays 0
// where the format has none.
void ExpectSize(const std::string& bytes, std::uint64_t width, std::uint64_t height, const char* what,
                std::uint64_t framePixels = 0)
{
    // On failure, the ASSERT returns from this helper only, and the calling test goes on with its
    // next case.
    const std::optional<DeclaredSize> size = DeclaredImageSize(bytes);
    ASSERT_TRUE(size) << what;
    // Only width, height and frame pixels are compared. The rest of both sides are built with
    // their defaults, so orientation and the other flags are ignored here.
    EXPECT_EQ((DeclaredSize{size->Width, size->Height, size->FramePixels}), (DeclaredSize{width, height, framePixels}))
        << what;
}

// A GIF's size covers both its screen and its image's extent. An image at left 60000 that is 8
// wide gives 60008 across, and max(16, 2 + 8) = 16 down. Frame pixels add up over frames: 60 x
// 4000 x 4000 = 960000000.
TEST(ImageHeader, EveryFormatDeclaresItsSize)
{
    ExpectSize(HeaderOnlyJpeg(40000, 30000), 40000, 30000, "jpeg");
    ExpectSize(Png(30000, 30000), 30000, 30000, "png");
    ExpectSize(Gif(16, 16, 0, 0, 60000, 60000), 60000, 60000, "gif image past its screen", 3600000000);
    ExpectSize(Gif(60000, 50000, 0, 0, 8, 8), 60000, 50000, "gif screen", 64);
    ExpectSize(Gif(16, 16, 60000, 2, 8, 8), 60008, 16, "gif image placed far right", 64);
    ExpectSize(AnimatedGif(60, 4000, 4000, true), 4000, 4000, "every frame of a gif", 960000000);
    ExpectSize(PagedTiff({{160, 120}, {60000, 60000}, {800, 600}}), 60000, 60000, "every page of a tiff");
    // A negative BMP height means rows run top-down, and it counts as its absolute value.
    ExpectSize(BmpInfo(40000, -30000), 40000, 30000, "top-down bmp");
    ExpectSize(BmpCore(65535, 65535), 65535, 65535, "old bmp header");
    ExpectSize(Tiff(false, 4, 40000, 30000), 40000, 30000, "little-endian tiff");
    ExpectSize(Tiff(true, 3, 60000, 50000), 60000, 50000, "big-endian tiff");
    // Every entry's values inside the file, sized in 64 bits; the decoder skips types it does not know.
    ExpectSize(WithPrivateEntry(true, 4, 2, -8), 8, 6, "tiff values up to the end");
    ExpectSize(WithPrivateEntry(false, 14, 0xFFFFFFFF, 8), 8, 6, "tiff entry of type 14");
    ExpectSize(Ico(0, 0, Png(30000, 30000)), 30000, 30000, "icon holding a png");
    // An icon's own bitmap declares twice its height, colour rows plus mask rows, so 60000 reads
    // as 30000. When the listed size is larger than the bitmap (32 x 48 over 16 x 16), the listed
    // size is taken.
    ExpectSize(Ico(16, 16, IconDib(40000, 60000)), 40000, 30000, "icon holding a bitmap");
    ExpectSize(Ico(32, 48, IconDib(16, 32)), 32, 48, "icon listed larger than its bitmap");
    // Each side is the larger of the inclusive bounds plus one and the frame at 96 per inch. Here
    // 100 beats 2540 / 2540 x 96 = 96, and 50 beats 48. In the next case 254000000 hundredths of a
    // millimetre is 100000 inches, which gives 9600000.
    ExpectSize(Emf(99, 49, 2540, 1270), 100, 50, "emf bounds");
    ExpectSize(Emf(9, 9, 254000000, 2540), 9600000, 96, "emf frame");
    // A WMF side is its units divided by the units per inch, times 96: 30000 / 1440 x 96 = 2000,
    // and 1440 / 1440 x 96 = 96.
    ExpectSize(Wmf(30000, 1440, 1440), 2000, 96, "wmf at 1440 units an inch");
    ExpectSize(Wmf(30000, 30000, 1), 2880000, 2880000, "wmf at one unit an inch");
    // A frame header after stray bytes and fill bytes, as the decoder finds it.
    ExpectSize(Bytes().U16BE(0xFFD8).Text("junk\xFF\xFF").Append(HeaderOnlyJpeg(20, 10).substr(2)).Data(), 20, 10,
               "jpeg with stray bytes");
}

TEST(ImageHeader, EveryFormatTellsHowItsPixelsAreStored)
{
    // Offset 30 is the BMP compression field: 14 bytes of file header plus 16 into the info
    // header. 1 there is 8-bit run lengths.
    std::string rleBmp = BmpInfo(64, 48, 8);
    rleBmp[30] = 1;
    TiffWriter lzwStrip(false);
    // Compression 5 is LZW. With 278 at 6, one strip holds all 6 rows.
    lzwStrip.Directory({{256, 3, {8}}, {257, 3, {6}}, {258, 3, {8}}, {259, 3, {5}}, {277, 3, {1}}, {278, 4, {6}}});
    // The last number in the TIFF cases is a count of pixels. Strips of four rows give 8 x 4, a
    // tile gives 16 x 16, and an 8 x 6 picture in one strip gives 8 uncompressed but 8 x 6 with
    // LZW.
    const std::vector<std::tuple<std::string, StoredPixels, const char*>> cases{
        {FlatJpeg(16, 8, 4, true), {PictureFormat::Jpeg, 4, 32}, "cmyk jpeg"},
        {HeaderOnlyJpeg(16, 8), {PictureFormat::Jpeg, 3, 24}, "colour jpeg"},
        {FlatPng(3, 2, 4, 16), {PictureFormat::Png, 2, 32}, "png of grey with alpha"},
        {FlatPng(3, 2, 3, 4), {PictureFormat::Png, 1, 4, true}, "png of a palette"},
        {FlatPng(3, 2, 0, 16, PngExtra::Transparency), {PictureFormat::Png, 1, 16, false, 0, 1, 0, 0, true}, "png with transparency"},
        {AnimatedGif(3, 4, 4), {PictureFormat::Gif, 1, 8, true, 0, 3}, "gif of three images"},
        {rleBmp, {PictureFormat::Bmp, 1, 8, true, 1}, "bmp of run lengths"},
        {BmpCore(8, 8), {PictureFormat::Bmp, 3, 24}, "old bmp header"},
        {RgbTiff(true, 8, 6, 4), {PictureFormat::Tiff, 3, 24, false, 1, 1, 8 * 4}, "tiff strips"},
        {RgbTiff(false, 20, 18, 0, 16), {PictureFormat::Tiff, 3, 24, false, 1, 1, 16 * 16}, "tiff tiles"},
        {RgbTiff(false, 8, 6, 6), {PictureFormat::Tiff, 3, 24, false, 1, 1, 8}, "tiff in one uncompressed strip"},
        {lzwStrip.Bytes(), {PictureFormat::Tiff, 1, 8, false, 5, 1, 8 * 6}, "tiff in one compressed strip"},
        {Ico(16, 16, IconDib(16, 32)), {PictureFormat::Ico, 4, 32}, "icon"},
        {Emf(99, 49, 2540, 1270), {PictureFormat::Emf}, "emf"},
    };
    // Each tuple is taken by value so that expected can be completed here.
    for (auto [bytes, expected, what] : cases) {
        MemorySource source(bytes);
        const std::optional<DeclaredPicture> picture = DeclaredImage(source);
        ASSERT_TRUE(picture) << what;
        // The file length can only be known once the bytes are built, so it is filled in per case
        // and not written in the list.
        expected.FileBytes = bytes.size();
        EXPECT_EQ(picture->Pixels, expected) << what;
    }
}

TEST(ImageHeader, HeadersThatCannotBeReadGiveNoSize)
{
    const std::string jpeg = HeaderOnlyJpeg(20, 10);
    // A scan header (FFDA, length 8, six zero bytes) comes before the frame header that follows
    // it.
    const std::string scanFirst = Bytes().U16BE(0xFFD8).U16BE(0xFFDA).U16BE(8).Zeros(6).Append(jpeg.substr(2)).Data();
    // A segment length counts its own two bytes, so 1 can never be valid.
    const std::string shortLength = Bytes().U16BE(0xFFD8).U16BE(0xFFE0).U16BE(1).Append(jpeg.substr(2)).Data();
    // A length of 0xFFFF claims 65533 bytes of data, more than the rest of the file holds.
    const std::string longLength = Bytes().U16BE(0xFFD8).U16BE(0xFFE1).U16BE(0xFFFF).Append(jpeg.substr(2)).Data();
    std::string badChunk = Png(10, 10);
    // Byte 11 is the low byte of the IHDR length, just after the 8-byte signature. It turns 13
    // into 14.
    badChunk[11] = 14;
    std::string noHeight = Tiff(false, 4, 10, 10);
    // After the 8-byte header and the 2-byte count, the third entry starts at 34. Byte 35 is the
    // high byte of its little-endian tag.
    noHeight[35] = 0; // tag 257 becomes 1
    // The directory lists 2000 entries of 16 zero bytes each.
    const std::string manyIcons = Bytes().U16(0).U16(1).U16(2000).Zeros(16 * 2000).Data();
    // The single entry says the image is 40 bytes at offset 4000, but the whole file is only 22
    // bytes.
    const std::string iconOutside = Bytes().U16(0).U16(1).U16(1).U8(16).U8(16).Zeros(6).U32(40).U32(4000).Data();
    // Decoders seek to a bitmap's pixels and read its colour table wherever the header says.
    const auto pixelsAt = [](std::uint32_t offset) {
        std::string bmp = BmpInfo(16, 16);
        // Bytes 10 to 13 of a BMP file header hold the offset of its pixels.
        bmp.replace(10, 4, Bytes().U32(offset).Data());
        return bmp;
    };
    // An 8-bit bitmap's table of 256 colours takes 1024 bytes after the 54-byte headers. Here only
    // 1000 are kept.
    const std::string shortTable = BmpInfo(16, 16, 8).substr(0, 54 + 1000);
    // An icon's bitmap has no file header, so offset 14 is its bit count. Setting it to 8 makes
    // the bitmap call for a 256-colour table.
    const std::string iconTable = IconDib(16, 32).replace(14, 2, Bytes().U16(8).Data()) + std::string(600, '\0');
    for (const auto& [bytes, what] : std::vector<std::pair<std::string, const char*>>{
             {"", "empty"},
             {"\xFF\xD8", "bare jpeg start"},
             {jpeg.substr(0, 24), "jpeg cut in its frame header"},
             {scanFirst, "scan before any frame header"},
             {shortLength, "segment length below 2"},
             {longLength, "segment longer than the file"},
             {Png(10, 10).substr(0, 20), "png cut in its header"},
             {badChunk, "png header chunk of the wrong length"},
             {"GIF89a\x10", "gif cut in its screen"},
             {BmpInfo(-5, 5), "bmp of negative width"},
             {Bytes().Text("BM").Zeros(12).U32(8).Zeros(8).Data(), "bmp header of 8 bytes"},
             {noHeight, "tiff without a height"},
             {Tiff(false, 2, 10, 10), "tiff size as text"},
             {WithPrivateEntry(false, 4, 0x40000000, 8), "tiff LONGs whose size wraps to 0"},
             {WithPrivateEntry(true, 3, 0x80000001, 8), "tiff SHORTs whose size wraps to 2"},
             {WithPrivateEntry(false, 2, 0xFFFFFFFF, 8), "tiff text of 2^32 - 1 bytes"},
             {WithPrivateEntry(true, 4, 2, -7), "tiff values one byte past the end"},
             {Bytes().U16(0).U16(1).U16(0).Data(), "icon without entries"},
             {manyIcons, "icon directory past any real icon's"},
             {iconOutside, "icon entry pointing outside the file"},
             {pixelsAt(1000000000), "bmp pixels 1e9 bytes in"},
             {pixelsAt(0x80000000), "bmp pixels 2 GiB in"},
             {pixelsAt(static_cast<std::uint32_t>(BmpInfo(16, 16).size())), "bmp pixels just past the end"},
             {shortTable, "bmp colour table cut short"},
             {BmpInfo(16, 16, 24, 200).substr(0, 54 + 799), "bmp of 200 colours used cut short"},
             {Ico(16, 16, iconTable) + std::string(1024, '\0'), "icon bitmap whose colour table passes its entry"},
             {Wmf(100, 100, 0), "wmf with no units per inch"},
             {Bytes().U16(1).U16(9).U16(0x300).Zeros(12).Data(), "wmf without a placeable header"},
             {"just some text, no picture", "text"},
         }) {
        EXPECT_FALSE(DeclaredImageSize(bytes).has_value()) << what;
    }
}

TEST(ImageHeader, SizesOnlyPassWithPixelsWithinTheLimit)
{
    // 4 x 5 = 20 is exactly at the limit and passes. 4 x 6 = 24 does not, and neither does a side
    // of 0.
    EXPECT_TRUE(HasPixelsWithin({4, 5}, 20));
    EXPECT_FALSE(HasPixelsWithin({4, 6}, 20));
    EXPECT_FALSE(HasPixelsWithin({0, 5}, 20));
    EXPECT_FALSE(HasPixelsWithin({5, 0}, 20));
    // 2^40 x 2^40 is 2^80, which wraps in 64 bits. It must still fail, even against the largest
    // limit.
    EXPECT_FALSE(HasPixelsWithin({1ull << 40, 1ull << 40}, ~0ull)); // no overflow
    // A third field adds up the frames' pixels, which are checked against the limit as well.
    EXPECT_TRUE(HasPixelsWithin({4, 5, 20}, 20));
    EXPECT_FALSE(HasPixelsWithin({4, 5, 21}, 20)); // the frames together
    // With the flag after the frame pixels false, the size fails even though 4 x 5 is within 20.
    EXPECT_FALSE(HasPixelsWithin({4, 5, 0, false}, 20));
    // Only the photo's own pixels count: 16384 x 16384 is 2^28, one row more is past it; a
    // canvas too large takes a reduced photo. A phone's 200 megapixels pass.
    EXPECT_EQ(DeclaredPhotoStatus(DeclaredSize{16384, 16384}), Gdiplus::Ok);
    EXPECT_EQ(DeclaredPhotoStatus(DeclaredSize{16384, 16385}), Gdiplus::OutOfMemory);
    // 16320 x 12240 = 199756800, well under 2^28 = 268435456.
    EXPECT_EQ(DeclaredPhotoStatus(DeclaredSize{16320, 12240}), Gdiplus::Ok);
    EXPECT_EQ(DeclaredPhotoStatus(DeclaredSize{0, 8250}), Gdiplus::InvalidParameter);
    EXPECT_EQ(DeclaredPhotoStatus(std::nullopt), Gdiplus::UnknownImageFormat);
}

TEST(ImageHeader, TheDecoderIsGivenOnlyThePixelsChunksOfAPngOrAnIconsPng)
{
    const std::string signature("\x89PNG\r\n\x1A\n");
    // IHDR here is 4 x 3, depth 8, colour type 2, and zero compression, filter and interlace.
    const std::string header = PngChunk("IHDR", Bytes().U32BE(4).U32BE(3).U8(8).U8(2).Zeros(3).Data());
    const std::string gamma = PngChunk("gAMA", Bytes().U32BE(45455).Data());
    const std::string alpha = PngChunk("tRNS", std::string(6, '\0'));
    const std::string data = PngChunk("IDAT", "pixels"), end = PngChunk("IEND", "");
    const std::string text = PngChunk("tEXt", std::string("Title\0t", 7));
    // These are the chunks a decoder does not need: compressed text, a second gamma, a private
    // chunk and a time.
    const std::string more = PngChunk("zTXt", std::string("k\0\0z", 4)) + PngChunk("gAMA", Bytes().U32BE(1).Data()) +
                             PngChunk("prVt", "p") + PngChunk("tIME", std::string(7, '\1'));
    // bare keeps only what must reach the decoder: header, the first gamma, transparency, the data
    // chunks and IEND.
    const std::string bare = signature + header + gamma + alpha + data + data + end;
    const std::string noisy = signature + header + text + gamma + more + alpha + data + text + data + end + "after";
    // Each entry lists 4 x 3, no colour count, one plane and 32 bits, then its length and offset.
    // With two entries the images start at 6 + 2 x 16 = 38.
    const auto icon = [](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries, const std::string& images) {
        Bytes b;
        b.U16(0).U16(1).U16(static_cast<std::uint32_t>(entries.size()));
        for (const auto& [length, offset] : entries)
            b.U8(4).U8(3).U8(0).U8(0).U16(1).U16(32).U32(length).U32(offset);
        return b.Append(images).Data();
    };
    const auto size = [](const std::string& bytes) { return static_cast<std::uint32_t>(bytes.size()); };
    const std::string dib = IconDib(4, 6);
    // std::nullopt is expected where nothing can or need be dropped, and an empty string where
    // icon entries overlap. Cutting 14 bytes removes the 12-byte IEND and two bytes of the last
    // IDAT's CRC.
    const std::vector<std::tuple<std::string, std::optional<std::string>, const char*>> cases{
        {bare, std::nullopt, "a png of the pixels' chunks alone"},
        {noisy, bare, "text, private chunks, a second gamma, time and bytes after the end left out"},
        {signature + header + PngChunk("CgBI", "c") + text + header + data + end,
         signature + header + PngChunk("CgBI", "c") + header + data + end, "critical chunks kept, known or not"},
        {bare.substr(0, bare.size() - 14), std::nullopt, "cut in its data"},
        {signature + header + gamma + data + text.substr(0, 13), signature + header + gamma + data, "cut in a text chunk"},
        {signature + header + text + "\1\2\3", signature + header + "\1\2\3", "ending in less than a chunk"},
        {HeaderOnlyJpeg(4, 3), std::nullopt, "a jpeg"},
        {Ico(4, 3, bare), std::nullopt, "an icon of a bare png"},
        {Ico(4, 3, noisy), Ico(4, 3, bare), "an icon's png"},
        {icon({{size(dib), 38}, {size(noisy), 38 + size(dib)}}, dib + noisy),
         icon({{size(dib), 38}, {size(bare), 38 + size(dib)}}, dib + bare), "an icon's png after a bitmap"},
        {icon({{size(noisy), 38}, {size(noisy), 38}}, noisy), icon({{size(bare), 38}, {size(bare), 38}}, bare),
         "two entries of the same png"},
        {icon({{size(noisy), 38}, {size(noisy) - 1, 39}}, noisy), std::string(), "entries that overlap"},
    };
    for (const auto& [bytes, expected, what] : cases) {
        EXPECT_EQ(PixelChunksOnly(bytes), expected) << what;
        // Where a stripped copy exists and a size can be read, the copy must declare the same size
        // as the original.
        if (expected && !expected->empty() && DeclaredImageSize(bytes)) {
            EXPECT_EQ(DeclaredImageSize(*expected), DeclaredImageSize(bytes)) << what;
        }
    }
}

// A TIFF directory with the given extra entries (in tag order, after 258).
std::string TiffWith(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerSample, const std::vector<TiffEntry>& more)
{
    // Width and height are LONGs and bits per sample a SHORT, so extra entries must carry tags
    // above 258.
    std::vector<TiffEntry> entries{{256, 4, {width}}, {257, 4, {height}}, {258, 3, {bitsPerSample}}};
    entries.insert(entries.end(), more.begin(), more.end());
    return TiffWriter(false).Directory(entries).Bytes();
}

TEST(ImageHeader, OrientationOfAJpegsExifSegmentAndATiffsFirstDirectory)
{
    const std::string jpeg = JpegHeaders(64, 48, 0xC0, 1);
    // A picture that declares no orientation, or fails to read, gives the default, which the tests
    // expect to be 1.
    const auto orientation = [](const std::string& bytes) { return DeclaredImageSize(bytes).value_or(DeclaredSize{}).Orientation; };
    // The fourth field is true and orientation 8 comes through from a big-endian Exif segment.
    EXPECT_EQ(DeclaredImageSize(WithSegment(jpeg, ExifSegment(ExifTiff(true, 8)))), (DeclaredSize{64, 48, 0, true, 8}));
    // Only the first Exif segment counts (here one of no orientation), and only before the scans.
    EXPECT_EQ(orientation(WithSegment(WithSegment(jpeg, ExifSegment(ExifTiff(false, 3))), ExifSegment(ExifTiff(false, 0)))), 1);
    const std::size_t scan = jpeg.find("\xFF\xDA");
    // A scan header of one component is 2 marker bytes plus a length of 8, so scan + 10 inserts
    // the Exif segment just after the first scan header.
    EXPECT_EQ(orientation(jpeg.substr(0, scan + 10) + ExifSegment(ExifTiff(false, 6)) + jpeg.substr(scan + 10)), 1);
    // A TIFF's first directory, not a later one.
    TiffWriter second(false);
    // Orientation 6 is placed in the second directory only.
    second.Directory({{256, 3, {8}}, {257, 3, {6}}}).Directory({{256, 3, {8}}, {257, 3, {6}}, {274, 3, {6}}});
    EXPECT_EQ(orientation(second.Bytes()), 1);
    EXPECT_EQ(orientation(TiffWith(8, 6, 8, {{274, 3, {7}}})), 7);
    // An Exif entry whose values pass the block's end (offsets count from the block) is damage, but
    // the JPEG decoder reads none: the photo loads, not turned.
    for (const bool bigEndian : {false, true}) {
        const auto exif = [&](std::int64_t offset) {
            // Type 5 values take 8 bytes each, so two of them take 16.
            return WithSegment(jpeg, ExifSegment(WithPrivateEntry(bigEndian, 5, 2, offset, {{274, 3, {6}}})));
        };
        // At -16 the values end on the block's last byte and the orientation 6 stands. At -15 they
        // pass it by one byte: the size still comes, with orientation 1.
        EXPECT_EQ(orientation(exif(-16)), 6);
        EXPECT_EQ(DeclaredImageSize(exif(-15)), (DeclaredSize{64, 48, 0, true, 1}));
    }

    // The sides swap for 5 to 8 only.
    EXPECT_FALSE(UprightTurn(4).SwapsSides());
    EXPECT_TRUE(UprightTurn(5).SwapsSides());
    EXPECT_TRUE(UprightTurn(8).SwapsSides());
    EXPECT_FALSE(UprightTurn(9).SwapsSides());
}

TEST(ImageHeader, FieldsThatSizeTheDecodersBuffersAreBounded)
{
    TiffWriter loop(true);
    loop.Directory({{256, 3, {30}}, {257, 3, {20}}});
    std::string looped = loop.Bytes();
    // The first directory sits at offset 8. Pointing its link back to 8 makes the chain return to
    // itself.
    looped.replace(looped.size() - 4, 4, std::string("\0\0\0\x08", 4)); // the next directory is itself
    TiffWriter many(false);
    // That makes 1025 directories, each 8 x 8 and linked from the one before.
    for (int i = 0; i < 1025; ++i)
        many.Directory({{256, 3, {8}}, {257, 3, {8}}});
    // 2^30 colours used, at four bytes each, would ask for a table of 4 GiB.
    std::string bigPalette = BmpInfo(16, 16, 8, 0x40000000);
    const auto gifCodeSize = [](std::uint8_t size) {
        std::string gif = Gif(16, 16, 0, 0, 8, 8);
        // The test takes the third byte from the end as the LZW minimum code size. 12 makes the
        // first codes 13 bits wide, past GIF's 12-bit codes, while 8 is what a 256-colour palette
        // uses.
        gif[gif.size() - 3] = static_cast<char>(size);
        return gif;
    };
    const std::string fiveComponents =
        Bytes().U16BE(0xFFD8).U16BE(0xFFC0).U16BE(8 + 3 * 5).U8(8).U16BE(48).U16BE(64).U8(5).Zeros(15).U16BE(0xFFD9).Data();
    for (const auto& [bytes, what] : std::vector<std::pair<std::string, const char*>>{
             {HugeTileTiff(false), "tiles of 65536 x 65536, little-endian"},
             {HugeTileTiff(true), "tiles of 65536 x 65536, big-endian"},
             {TiffWith(16, 16, 8, {{322, 4, {16384}}, {323, 4, {16384}}}), "tiles far larger than the picture"},
             {TiffWith(16, 16, 8, {{322, 4, {16}}}), "tile width without length"},
             {TiffWith(64, 64, 8, {{322, 4, {0}}, {323, 4, {16}}}), "tiles of no width"},
             {TiffWith(12000, 9000, 32, {{277, 3, {4}}, {278, 4, {9000}}}), "one strip of 12000 x 9000 at 32 bits a sample"},
             {TiffWith(64, 64, 8, {{278, 4, {0}}}), "no rows per strip"},
             {TiffWith(4, 2000000, 8, {{278, 4, {1}}}), "two million strips"},
             {TiffWith(64, 64, 24, {{262, 3, {3}}, {277, 3, {1}}}), "a palette of 16 million colours"},
             {PagedTiff({{160, 120}, {60000, 60000}}, true), "a thumbnail first, a huge picture second"},
             {many.Bytes(), "1025 directories"},
             {JpegHeaders(64, 48, 0xC2, 257), "257 progressive scans"},
             {JpegHeaders(6000, 4000, 0xC0, 90), "90 scans of 24 megapixels"},
             {JpegHeaders(13000, 13000, 0xC2, 13), "13 progressive scans of 169 megapixels"},
             {JpegHeaders(16320, 12240, 0xC2, 10), "200 megapixels, progressive"},
             {JpegHeaders(16320, 12240, 0xC0, 3), "200 megapixels in three scans"},
             {fiveComponents, "five components"},
             {AnimatedGif(65537, 1, 1, true), "65537 frames"},
             {gifCodeSize(12), "LZW codes past 12 bits"},
             {bigPalette, "a bitmap palette of 2^30 colours"},
             {Ico(16, 16, bigPalette.substr(14)), "an icon of that bitmap"},
         }) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<DeclaredSize> size = DeclaredImageSize(bytes);
        // Hostile headers must be judged in under 200 ms, so no loop may follow their counts.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << what;
        ASSERT_TRUE(size) << what;
        // Even the 16 x 16 cases fail the pixel limit, because a size whose buffers do not fit
        // never passes HasPixelsWithin.
        EXPECT_FALSE(size->BuffersFit) << what;
        EXPECT_FALSE(HasPixelsWithin(*size, MaxDecodedPhotoPixels)) << what;
    }
    // What real pictures do stays within the bounds.
    for (const auto& [bytes, what] : std::vector<std::pair<std::string, const char*>>{
             {RgbTiff(false, 40, 30, 0, 16), "tiles of 16 x 16"},
             {TiffWith(16, 16, 8, {{322, 4, {1024}}, {323, 4, {1024}}}), "a writer's fixed tile size on a small picture"},
             {TiffWith(6000, 4000, 8, {{278, 4, {0xFFFFFFFF}}}), "one strip of every row"},
             {TiffWith(6000, 4000, 16, {{277, 3, {4}}, {278, 4, {1}}}), "16-bit RGBA, a strip a row"},
             {PagedTiff({{160, 120}, {4000, 3000}}, true), "a thumbnail first"},
             {looped, "a directory chain that loops"},
             {JpegHeaders(6000, 4000, 0xC2, 12), "a progressive photo"},
             {JpegHeaders(6000, 4000, 0xC0, 89), "89 scans of 24 megapixels"},
             {JpegHeaders(13000, 13000, 0xC2, 12), "12 progressive scans of 169 megapixels"},
             {JpegHeaders(64, 48, 0xC2, 256), "256 progressive scans of a small picture"},
             {JpegHeaders(16320, 12240, 0xC0, 1), "a phone's 200 megapixels in one scan"},
             {AnimatedGif(200, 320, 240, true), "200 frames of 320 x 240"},
             {gifCodeSize(8), "LZW codes of an 8-bit palette"},
             {BmpInfo(640, 480, 8, 256), "a full 8-bit palette"},
         }) {
        const std::optional<DeclaredSize> size = DeclaredImageSize(bytes);
        ASSERT_TRUE(size) << what;
        EXPECT_TRUE(HasPixelsWithin(*size, MaxDecodedPhotoPixels)) << what;
    }
}

// Wine's decoder does not read back what its GIF encoder writes: a one-pixel GIF made by hand.
std::string OnePixelGif()
{
    // The length is given because the literal holds zero bytes, which would end a plain C string.
    return std::string("GIF89a\1\0\1\0\x80\0\0\xFF\xFF\xFF\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;", 35);
}

// An icon of a red 32 x 32 PNG.
std::string RedIcon(const TempFolder& folder)
{
    const auto red = [](Gdiplus::Graphics& g) { FillArea(g, 0, 0, 32, 32, RGB(255, 0, 0)); };
    // The picture is saved as a file named inner.png, and its bytes are then read back to wrap in
    // the icon.
    SaveImageFile(folder.Dir() + "inner.png", 32, 32, red);
    std::ifstream in(folder.Path() / "inner.png", std::ios::binary);
    return Ico(32, 32, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A metafile drawn by the platform: a frame of one inch square, a 100 x 50 rectangle.
bool WriteMetafile(const std::string& path)
{
    // The frame is in hundredths of a millimetre, so 2540 makes one inch.
    const RECT inch{0, 0, 2540, 2540};
    const HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &inch, nullptr);
    if (!dc)
        return false;
    Rectangle(dc, 0, 0, 100, 50);
    // DeleteEnhMetaFile frees only the handle, and the file stays on disk. The result is false if
    // closing gave no handle.
    return DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

// An old-style metafile drawn by the platform (a 100 x 50 rectangle) behind a placeable header of
// one inch square.
void WritePlaceableMetafile(const std::string& path)
{
    // With no file name, the metafile is drawn in memory.
    const HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 0, 0, 100, 50);
    const HMETAFILE metafile = CloseMetaFile(dc);
    // The first call, with no buffer, gives the size in bytes. The second fills the buffer.
    std::string bits(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);
    Bytes header;
    // The placeable key comes first, then no handle and a box from 0, 0 to 96, 96 at 96 units an
    // inch: one inch square.
    header.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(96).U16(96).U16(96).U32(0);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the header's ten little-endian 16-bit words, the 20 bytes before
    // it.
    for (std::size_t i = 0; i < header.Size(); i += 2)
        checksum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(header.Data()[i]) |
                                               static_cast<std::uint8_t>(header.Data()[i + 1]) << 8);
    // The checksum is appended to the header before its data is written, followed by the
    // metafile's own bits.
    std::ofstream(path, std::ios::binary) << header.U16(checksum).Data() << bits;
}

class HugePhotoFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // This stores bytes under name in the temporary folder and returns the full path that loading
    // needs.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        folder.Write(name, bytes);
        return folder.Dir() + name;
    }
};

TEST_F(HugePhotoFiles, AreRefusedBeforeTheDecoderSeesThem)
{
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"a.jpg", HeaderOnlyJpeg(40000, 30000)},
             {"b.jpg", HeaderOnlyJpeg(65500, 65500)},
             {"c.png", Png(30000, 30000)},
             {"d.gif", Gif(16, 16, 0, 0, 60000, 60000)},
             {"e.bmp", BmpInfo(40000, -30000)},
             {"f.bmp", BmpCore(65535, 65535)},
             {"g.tif", Tiff(false, 4, 40000, 30000)},
             {"h.tif", Tiff(true, 3, 60000, 50000)},
             {"i.ico", Ico(0, 0, Png(30000, 30000))},
             {"j.emf", Emf(99999, 99999, 0, 0)},
             {"k.wmf", Wmf(30000, 30000, 1)},
             {"tiles.tif", HugeTileTiff(false)},
             {"tiles-mm.tif", HugeTileTiff(true)},
             {"strip.tif", TiffWith(12000, 9000, 32, {{277, 3, {4}}, {278, 4, {9000}}})},
             {"thumbnail.tif", PagedTiff({{160, 120}, {60000, 60000}}, true)},
             {"frames.gif", AnimatedGif(60, 4000, 4000, true)},
         }) {
        const std::string path = Write(name, bytes);
        // Never hand a file to the decoder that the header reading would not refuse.
        ASSERT_NE(DeclaredPhotoStatus(DeclaredImageFileSize(path)), Gdiplus::Ok) << name;
        const auto start = std::chrono::steady_clock::now();
        const auto photo = LoadPaddedPhoto(path, false);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(LastPhotoStatus, Gdiplus::OutOfMemory) << name;
        // A refused file still gives a photo, 200 wide, with the status set to OutOfMemory.
        EXPECT_EQ(photo->Width(), 200u) << name;
        EXPECT_LT(elapsed, std::chrono::milliseconds(500)) << name;
    }
    // A declared side of 0 fails the load as well, with the status a failure gives.
    LoadPaddedPhoto(Write("zero.png", Png(0, 10)), false);
    EXPECT_EQ(LastPhotoStatus, Gdiplus::InvalidParameter);
    LoadPaddedPhoto(Write("notes.jpg", "\xFF\xD8 not a picture"), false);
    EXPECT_EQ(LastPhotoStatus, Gdiplus::UnknownImageFormat);
}

TEST_F(HugePhotoFiles, NormalPhotosOfEveryFormatStillLoad)
{
    const auto red = [](Gdiplus::Graphics& g) { FillArea(g, 0, 0, 40, 30, RGB(255, 0, 0)); };
    for (const auto& [name, mime] : std::vector<std::pair<const char*, const wchar_t*>>{
             {"p.jpg", L"image/jpeg"}, {"p.png", L"image/png"}, {"p.bmp", L"image/bmp"}, {"p.tif", L"image/tiff"}}) {
        const std::string path = folder.Dir() + name;
        SaveImageFile(path, 40, 30, red, mime);
        // Here the whole DeclaredSize is compared, so every field other than the sides must keep
        // its default.
        EXPECT_EQ(DeclaredImageFileSize(path), (DeclaredSize{40, 30})) << name;
        const auto photo = LoadPaddedPhoto(path, false);
        EXPECT_EQ(LastPhotoStatus, Gdiplus::Ok) << name;
        EXPECT_EQ(photo->Width(), 40u) << name;
        EXPECT_EQ(photo->Height(), 30u) << name;
    }
    // Tiles in both byte orders, strips, pages, and frames of a normal size, as other programs write them.
    for (const auto& [name, bytes, width] : std::vector<std::tuple<std::string, std::string, UINT>>{
             {"tiles.tif", RgbTiff(false, 40, 30, 0, 16), 40},
             {"tiles-mm.tif", RgbTiff(true, 40, 30, 0, 16), 40},
             {"pages.tif", PagedTiff({{40, 30}, {20, 10}}), 40},
             {"strips.tif", RgbTiff(false, 40, 30, 7), 40},
             {"frames.gif", AnimatedGif(10, 64, 48), 64},
         }) {
        const auto photo = LoadPaddedPhoto(Write(name, bytes), false);
        EXPECT_EQ(LastPhotoStatus, Gdiplus::Ok) << name;
        EXPECT_EQ(photo->Width(), width) << name;
        // In tiles of 16, 40 x 30 needs 3 x 2 tiles. The last column of tiles uses 8 of its 16
        // columns and the last row 14 of its 16 rows, and pixel 39, 29 lies in that cut corner
        // tile.
        if (name.find("tiles") == 0) { // every tile in its place, the last one cut at the edge
            EXPECT_TRUE(Near(PixelOf(*photo, 39, 29), RGB(255, 64, 32))) << name;
        }
    }
    LoadPaddedPhoto(Write("p.gif", OnePixelGif()), false);
    EXPECT_EQ(LastPhotoStatus, Gdiplus::Ok);
    const auto icon = LoadPaddedPhoto(Write("p.ico", RedIcon(folder)), false);
    EXPECT_EQ(LastPhotoStatus, Gdiplus::Ok);
    EXPECT_EQ(icon->Width(), 42u); // 32 x 32 on a 42 x 32 canvas

    const std::string emfPath = folder.Dir() + "p.emf";
    ASSERT_TRUE(WriteMetafile(emfPath));
    // The header passes it on; Wine's decoder then makes no bitmap of a metafile at all.
    EXPECT_EQ(DeclaredImageFileSize(emfPath), (DeclaredSize{100, 96}));
}

// The program's own photo loading, as the Open dialog's choice reaches it.
Gdiplus::Status LoadStatus(const std::string& path)
{
    // The photo is dropped, and only the status it left behind is returned.
    LoadPaddedPhoto(path, false);
    return LastPhotoStatus;
}

// Whether the platform's own decoder makes a bitmap of the file.
bool PlatformDecodes(const std::string& path)
{
    const ui::GpBitmapPtr bitmap(Gdiplus::Bitmap::FromFile(ui::WideFromAnsi(path).c_str()));
    // A null bitmap and a failing status both count as not decoded.
    return bitmap && bitmap->GetLastStatus() == Gdiplus::Ok;
}

// The parts of text between separators.
std::vector<std::string> Split(const std::string& text, char separator)
{
    // Adjacent separators give empty parts, and text without one gives a single part. For example,
    // "a|b" splits into "a" and "b".
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // When end is npos, npos - start takes the rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The Open dialog shows first every picture that loads, then each kind on its own, then every
// file; each extension it lists opens through the program's own loading (the header reading
// first), and nothing that loads is left out.
TEST_F(HugePhotoFiles, TheOpenDialogListsEveryKindOfPhotoThatLoads)
{
    char text[2048] = {};
    const std::string languageFile = std::string(LUMETTA_DIST_DIR) + "english.lng";
    // This reads key 1002 of section Editor from the language file into 2048 bytes, with an empty
    // text if the key is absent.
    GetPrivateProfileStringA("Editor", "1002", "", text, sizeof text, languageFile.c_str());
    // Description and pattern pairs: the patterns of each entry.
    const std::vector<std::string> parts = Split(text, '|');
    std::vector<std::vector<std::string>> entries;
    // The text alternates description and pattern, so patterns sit at odd indexes and each is
    // split on semicolons.
    for (std::size_t i = 1; i < parts.size(); i += 2)
        entries.push_back(Split(parts[i], ';'));
    ASSERT_GE(entries.size(), 3u) << text;
    // The first entry is all pictures and the last is every file, so the kinds lie strictly
    // between them.
    EXPECT_EQ(entries.back(), std::vector<std::string>{"*.*"});
    std::vector<std::string> kinds;
    for (std::size_t i = 1; i + 1 < entries.size(); ++i)
        kinds.insert(kinds.end(), entries[i].begin(), entries[i].end());
    EXPECT_EQ(kinds, entries.front()) << "each kind once, in the order of all pictures";

    const auto red = [](Gdiplus::Graphics& g) { FillArea(g, 0, 0, 8, 6, RGB(255, 0, 0)); };
    // Formats the platform encodes are saved through it, while GIF, icons and metafiles are
    // written from bytes or drawn.
    const auto encoded = [red](const wchar_t* mime) {
        return [=](const std::string& path) { SaveImageFile(path, 8, 6, red, mime); };
    };
    const auto bytes = [](std::string content) {
        return [=](const std::string& path) { std::ofstream(path, std::ios::binary) << content; };
    };
    const std::map<std::string, std::function<void(const std::string&)>> samples = {
        {"jpg", encoded(L"image/jpeg")}, {"jpeg", encoded(L"image/jpeg")}, {"jpe", encoded(L"image/jpeg")},
        {"jfif", encoded(L"image/jpeg")}, {"png", encoded(L"image/png")}, {"gif", bytes(OnePixelGif())},
        {"bmp", encoded(L"image/bmp")}, {"dib", encoded(L"image/bmp")}, {"tif", encoded(L"image/tiff")},
        {"tiff", encoded(L"image/tiff")}, {"ico", bytes(RedIcon(folder))},
        {"emf", [](const std::string& path) { WriteMetafile(path); }},
        {"wmf", [](const std::string& path) { WritePlaceableMetafile(path); }},
    };
    std::set<std::string> listed;
    for (const std::string& pattern : entries.front()) {
        ASSERT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
        const std::string extension = pattern.substr(2);
        listed.insert(extension);
        const auto sample = samples.find(extension);
        ASSERT_NE(sample, samples.end()) << "no sample of " << pattern;
        const std::string path = folder.Dir() + "sample." + extension;
        // This writes the sample for the listed extension under a matching name.
        sample->second(path);
        EXPECT_EQ(DeclaredPhotoStatus(DeclaredImageFileSize(path)), Gdiplus::Ok) << pattern;
        // Wine's decoder makes no bitmap of a metafile at all; where the platform's does, ours must load it.
        const bool metafile = extension == "emf" || extension == "wmf";
        // Metafiles are skipped only when the platform itself gives no bitmap of them.
        if (metafile && !PlatformDecodes(path))
            continue;
        EXPECT_EQ(LoadStatus(path), Gdiplus::Ok) << pattern;
    }
    // Every extension with a sample must appear among the patterns of all pictures.
    for (const auto& [extension, sample] : samples)
        EXPECT_TRUE(listed.count(extension)) << "*." << extension << " loads but is not listed";
}

} // namespace
