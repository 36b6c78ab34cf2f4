#include "HostileImages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "ImageBytes.h"

namespace lumetta::test {

namespace {

using Corpus = std::vector<NamedBytes>;

// Every picture below is this many pixels square, unless its fault is its size.
constexpr std::uint32_t Side = 16;

std::uint32_t Get(const std::string& bytes, std::size_t at, int size = 4, bool bigEndian = false)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes.at(at + i))} << (8 * (bigEndian ? size - 1 - i : i));
    return value;
}

void Set(std::string& bytes, std::size_t at, std::uint32_t value, int size = 4, bool bigEndian = false)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * (bigEndian ? size - 1 - i : i)));
}

// The bytes with a field overwritten.
std::string Put(std::string bytes, std::size_t at, std::uint32_t value, int size = 4, bool bigEndian = false)
{
    Set(bytes, at, value, size, bigEndian);
    return bytes;
}

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string Of(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// A file with an offset or length field of 32 bits set just past its end and far past it.
void AddPastTheEnd(Corpus& out, const std::string& stem, const std::string& extension, const std::string& bytes,
                   std::size_t field, bool bigEndian = false)
{
    const std::pair<const char*, std::uint32_t> offsets[] = {
        {"just-past-end", static_cast<std::uint32_t>(bytes.size())}, {"64MiB", 1u << 26}, {"1e9", 1000000000u},
        {"1GiB", 1u << 30}, {"2GiB-less-1", 0x7FFFFFFFu}, {"2GiB", 1u << 31}, {"4GiB-less-16", 0xFFFFFFF0u}};
    for (const auto& [name, offset] : offsets)
        out.push_back({stem + "-" + name + extension, Put(bytes, field, offset, 4, bigEndian)});
}

// ---- BMP ---------------------------------------------------------------------------------------

std::string BmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression = 0,
                      std::uint32_t coloursUsed = 0, std::uint32_t imageBytes = 0)
{
    return Bytes().U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1)
        .U16(bits).U32(compression).U32(imageBytes).U32(2835).U32(2835).U32(coloursUsed).U32(0).Data();
}

// The file header, then the header given, the colour table and the pixels, which the file header points at.
std::string BmpFile(const std::string& header, const std::string& table, const std::string& pixels)
{
    const auto offset = static_cast<std::uint32_t>(14 + header.size() + table.size());
    return Bytes().Text("BM").U32(offset + static_cast<std::uint32_t>(pixels.size())).U32(0).U32(offset)
        .Append(header).Append(table).Append(pixels).Data();
}

std::string GreyTable(std::uint32_t colours)
{
    Bytes table;
    for (std::uint32_t i = 0; i < colours; ++i)
        table.U8(i).U8(i).U8(i).U8(0);
    return table.Data();
}

void AddBmp(Corpus& out)
{
    constexpr std::size_t pixelOffset = 10, headerSize = 14;
    const std::string rgb(Side * Side * 3, '\x60');
    const std::string bmp = BmpFile(BmpHeader(Side, Side, 24), "", rgb); // 822 bytes
    AddPastTheEnd(out, "bmp-pixels-at", ".bmp", bmp, pixelOffset);
    out.push_back({"bmp-header-only-pixels-at-1e9.bmp",
                   Put(BmpFile(BmpHeader(Side, Side, 24), "", ""), pixelOffset, 1000000000)});
    out.push_back({"bmp-pixels-at-last-byte.bmp", Put(bmp, pixelOffset, static_cast<std::uint32_t>(bmp.size() - 1))});
    out.push_back({"bmp-pixels-at-0.bmp", Put(bmp, pixelOffset, 0)});

    // Colour tables cut short, too long, or shorter than the pixels' indices.
    const std::string indices(Side * Side, '\xFF');
    out.push_back({"bmp-palette-past-the-end.bmp", BmpFile(BmpHeader(Side, Side, 8, 0, 256), GreyTable(25), "")});
    out.push_back({"bmp-palette-of-2-indices-255.bmp", BmpFile(BmpHeader(Side, Side, 8, 0, 2), GreyTable(2), indices)});
    out.push_back({"bmp-palette-of-300.bmp", BmpFile(BmpHeader(Side, Side, 8, 0, 300), GreyTable(300), indices)});
    out.push_back({"bmp-palette-of-2GiB.bmp", BmpFile(BmpHeader(Side, Side, 8, 0, 1u << 31), GreyTable(256), indices)});
    out.push_back({"bmp-4-bit-palette-past-the-end.bmp", BmpFile(BmpHeader(Side, Side, 4), GreyTable(5), "")});
    const std::string core = Bytes().U32(12).U16(Side).U16(Side).U16(1).U16(1).Data();
    out.push_back({"bmp-core-palette-past-the-end.bmp", BmpFile(core, "\x01\x02\x03", "")});
    const std::string pixels32(Side * Side * 4, '\x33');
    const std::string masks = Bytes().U32(0xFF0000).U32(0xFF00).U32(0xFF).Data();
    out.push_back({"bmp-bit-fields-past-the-end.bmp", BmpFile(BmpHeader(Side, Side, 32, 3), masks.substr(0, 6), "")});
    out.push_back({"bmp-bit-fields-of-0.bmp", BmpFile(BmpHeader(Side, Side, 32, 3), std::string(12, '\0'), pixels32)});
    out.push_back(
        {"bmp-bit-fields-all-ones.bmp", BmpFile(BmpHeader(Side, Side, 32, 3), std::string(12, '\xFF'), pixels32)});

    // Run-length data that runs past its rows, its picture or its bytes.
    const auto rle = [&](const std::string& name, std::uint16_t bits, const std::string& data,
                         std::int32_t height = Side, std::uint32_t imageBytes = 0) {
        out.push_back({name, BmpFile(BmpHeader(Side, height, bits, bits == 8 ? 1 : 2, 1u << bits,
                                               imageBytes ? imageBytes : static_cast<std::uint32_t>(data.size())),
                                     GreyTable(1u << bits), data)});
    };
    const std::string runs = Repeat(Of({16, 7, 0, 0}), Side) + Of({0, 1});
    rle("bmp-rle8-delta-past-the-bottom.bmp", 8, Repeat(Of({0, 2, 255, 255}), 8) + Of({4, 1, 0, 1}));
    rle("bmp-rle8-run-past-the-row.bmp", 8, Repeat(Of({255, 1}), 20) + Of({0, 1}));
    rle("bmp-rle8-literal-past-the-data.bmp", 8, Of({0, 255}) + std::string(10, '\x05'));
    rle("bmp-rle8-without-end.bmp", 8, Repeat(Of({16, 7, 0, 0}), 4));
    rle("bmp-rle8-top-down.bmp", 8, runs, -static_cast<std::int32_t>(Side));
    rle("bmp-rle8-image-bytes-1GiB.bmp", 8, runs, Side, 1u << 30);
    rle("bmp-rle8-image-bytes-4GiB-less-16.bmp", 8, runs, Side, 0xFFFFFFF0u);
    // Run lengths are decoded to 32-bit colour, which must be the one full-size copy.
    rle("bmp-rle4-198-megapixels-in-300-bytes.bmp", 4, runs, 8257552);
    rle("bmp-rle4-delta-past-the-bottom.bmp", 4, Repeat(Of({0, 2, 255, 255}), 8) + Of({4, 0x11, 0, 1}));
    rle("bmp-rle4-run-past-the-row.bmp", 4, Repeat(Of({255, 0x12}), 20) + Of({0, 1}));
    rle("bmp-rle4-literal-past-the-data.bmp", 4, Of({0, 255}) + std::string(10, '\x05'));

    // Header sizes past the file, and a colour profile far outside it.
    out.push_back({"bmp-header-size-4GiB-less-16.bmp", Put(bmp, headerSize, 0xFFFFFFF0u)});
    out.push_back({"bmp-header-size-2GiB.bmp", Put(bmp, headerSize, 1u << 31)});
    out.push_back({"bmp-v5-header-past-the-end.bmp", Put(bmp.substr(0, 60), headerSize, 124)});
    for (const auto& [name, offset] : {std::pair{"1e9", 1000000000u}, {"2GiB", 1u << 31}}) {
        const std::string v5 = Put(BmpHeader(Side, Side, 24), 0, 124) + masks + Bytes().U32(0).U32(0x4D424544).Zeros(52)
            .U32(4).U32(offset).U32(0x7FFFFFFF).U32(0).Data();
        out.push_back({std::string("bmp-v5-profile-at-") + name + ".bmp", BmpFile(v5, "", rgb)});
    }

    // Absurd sizes, which the header must refuse, and sizes of no pixels.
    for (const auto& [name, width, height] : {std::tuple{"2GiB-wide", INT32_MAX, 1}, {"minus-2GiB-high", 16, INT32_MIN},
                                              {"65536-square", 65536, 65536}, {"just-over-the-bound", 16385, 16384},
                                              {"negative-width", -16, 16}, {"0-wide", 0, 16}})
        out.push_back({std::string("bmp-") + name + ".bmp", BmpFile(BmpHeader(width, height, 24), "", rgb)});
    // Pixels the bitmap decoder hands to another decoder, or to none.
    for (const auto& [name, compression] : {std::pair{"jpeg", 4u}, {"png", 5u}, {"99", 99u}})
        out.push_back({std::string("bmp-compression-") + name + ".bmp",
                       BmpFile(BmpHeader(Side, Side, 24, compression, 200), "", std::string(200, '\xA5'))});
}

// ---- TIFF --------------------------------------------------------------------------------------

// Where the entry of tag lies in the first directory.
std::size_t TiffEntryAt(const std::string& tiff, std::uint16_t tag)
{
    const bool bigEndian = tiff[0] == 'M';
    const std::size_t directory = Get(tiff, 4, 4, bigEndian);
    for (std::uint32_t i = 0, count = Get(tiff, directory, 2, bigEndian); i < count; ++i)
        if (Get(tiff, directory + 2 + 12 * i, 2, bigEndian) == tag)
            return directory + 2 + 12 * i;
    throw std::logic_error("no such tag");
}

// Where the first directory's link to the next one lies.
std::size_t TiffLinkAt(const std::string& tiff)
{
    const bool bigEndian = tiff[0] == 'M';
    const std::size_t directory = Get(tiff, 4, 4, bigEndian);
    return directory + 2 + 12 * Get(tiff, directory, 2, bigEndian);
}

std::vector<TiffEntry> RgbEntries(std::uint32_t compression = 1)
{
    return {{256, 3, {Side}}, {257, 3, {Side}}, {258, 3, {8, 8, 8}}, {259, 3, {compression}}, {262, 3, {2}},
            {277, 3, {3}}, {278, 4, {Side}}};
}

// A picture of one strip holding data, described by entries and the strip's own two.
std::string StripTiff(std::vector<TiffEntry> entries, const std::string& data, bool bigEndian = false)
{
    TiffWriter tiff(bigEndian);
    const std::uint32_t at = tiff.Data(data);
    entries.push_back({273, 4, {at}});
    entries.push_back({279, 4, {static_cast<std::uint32_t>(data.size())}});
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.Tag < b.Tag; });
    return tiff.Directory(entries).Bytes();
}

// An entry's type and count overwritten (for types the writer has no values of).
std::string Retyped(const std::string& tiff, std::uint16_t tag, std::uint16_t type, std::uint32_t count)
{
    const std::size_t entry = TiffEntryAt(tiff, tag);
    return Put(Put(tiff, entry + 2, type, 2), entry + 4, count);
}

void AddTiff(Corpus& out)
{
    const std::string strip = RgbTiff(false, Side, Side, Side);
    const std::size_t directory = Get(strip, 4);
    AddPastTheEnd(out, "tiff-strip-at", ".tif", strip, TiffEntryAt(strip, 273) + 8);
    AddPastTheEnd(out, "tiff-strip-bytes", ".tif", strip, TiffEntryAt(strip, 279) + 8);
    AddPastTheEnd(out, "tiff-next-directory-at", ".tif", strip, TiffLinkAt(strip));
    AddPastTheEnd(out, "tiff-first-directory-at", ".tif", strip, 4);
    const std::string mm = RgbTiff(true, Side, Side, Side);
    AddPastTheEnd(out, "tiff-mm-strip-at", ".tif", mm, TiffEntryAt(mm, 273) + 8, true);
    AddPastTheEnd(out, "tiff-mm-next-directory-at", ".tif", mm, TiffLinkAt(mm), true);

    // Chains of directories that loop, and a directory longer than the file.
    out.push_back(
        {"tiff-directory-linked-to-itself.tif", Put(strip, TiffLinkAt(strip), static_cast<std::uint32_t>(directory))});
    TiffWriter ring(false);
    ring.Directory(RgbEntries()).Directory(RgbEntries());
    out.push_back({"tiff-directories-in-a-ring.tif", Put(ring.Bytes(), ring.Bytes().size() - 4, Get(ring.Bytes(), 4))});
    out.push_back({"tiff-next-directory-inside-an-entry.tif",
                   Put(strip, TiffLinkAt(strip), static_cast<std::uint32_t>(directory + 7))});
    out.push_back({"tiff-entry-count-65535.tif", Put(strip, directory, 0xFFFF, 2)});

    // Lists of strips and of sample sizes outside the file, or shorter than the picture needs.
    const std::string strips = RgbTiff(false, Side, Side, 4);
    AddPastTheEnd(out, "tiff-strip-list-at", ".tif", strips, TiffEntryAt(strips, 273) + 8);
    out.push_back({"tiff-strip-count-1GiB.tif", Put(strips, TiffEntryAt(strips, 273) + 4, 1u << 30)});
    out.push_back({"tiff-strip-byte-list-at-2GiB.tif", Put(strips, TiffEntryAt(strips, 279) + 8, 1u << 31)});
    out.push_back({"tiff-fewer-strips-than-rows.tif",
                   Put(Put(strips, TiffEntryAt(strips, 273) + 4, 1), TiffEntryAt(strips, 279) + 4, 1)});
    out.push_back({"tiff-sample-sizes-at-2GiB.tif", Put(strip, TiffEntryAt(strip, 258) + 8, 1u << 31)});
    const std::string tiles = RgbTiff(false, Side, Side, 0, Side);
    AddPastTheEnd(out, "tiff-tile-at", ".tif", tiles, TiffEntryAt(tiles, 324) + 8);
    out.push_back({"tiff-tile-bytes-4GiB-less-16.tif", Put(tiles, TiffEntryAt(tiles, 325) + 8, 0xFFFFFFF0u)});
    out.push_back({"tiff-planes-apart-one-strip.tif",
                   StripTiff({{256, 3, {Side}}, {257, 3, {Side}}, {258, 3, {8, 8, 8}}, {259, 3, {1}}, {262, 3, {2}},
                              {277, 3, {3}}, {278, 4, {Side}}, {284, 3, {2}}},
                             std::string(Side * Side, '\x40'))});

    // Colour maps that are short, far away or missing.
    const std::vector<TiffEntry> palette{{256, 3, {Side}}, {257, 3, {Side}}, {258, 3, {8}}, {259, 3, {1}},
                                         {262, 3, {3}}, {277, 3, {1}}, {278, 4, {Side}}};
    const std::string indices(Side * Side, '\xFF');
    auto withMap = [&](std::uint32_t colours) {
        std::vector<TiffEntry> entries = palette;
        entries.push_back({320, 3, std::vector<std::uint32_t>(3 * colours, 0x8000)});
        return StripTiff(entries, indices);
    };
    const std::string mapped = withMap(256);
    out.push_back({"tiff-colour-map-of-4.tif", withMap(4)});
    out.push_back({"tiff-colour-map-at-2GiB.tif", Put(mapped, TiffEntryAt(mapped, 320) + 8, 1u << 31)});
    out.push_back({"tiff-colour-map-missing.tif", StripTiff(palette, indices)});

    // Compressed strips that are garbage, that decode past the strip, or that lead outside the file.
    const std::string garbage(300, '\xFF');
    out.push_back({"tiff-lzw-garbage.tif", StripTiff(RgbEntries(5), garbage)});
    out.push_back({"tiff-deflate-garbage.tif", StripTiff(RgbEntries(8), garbage)});
    out.push_back({"tiff-jpeg-garbage.tif", StripTiff(RgbEntries(7), garbage)});
    out.push_back(
        {"tiff-packbits-runs-past-the-strip.tif", StripTiff(RgbEntries(32773), Repeat(Of({0x81, 0x55}), 40))});
    out.push_back(
        {"tiff-packbits-literal-past-the-data.tif", StripTiff(RgbEntries(32773), Of({0x7F}) + std::string(10, 'x'))});
    const std::string jpeg = TwoColourJpeg(Side, Side, Side / 2);
    out.push_back({"tiff-jpeg-strip-cut.tif", StripTiff(RgbEntries(7), jpeg.substr(0, jpeg.size() / 2))});
    std::vector<TiffEntry> tables = RgbEntries(7);
    tables.push_back({347, 4, {1u << 31}});
    out.push_back({"tiff-jpeg-tables-at-2GiB.tif", Retyped(StripTiff(tables, jpeg), 347, 7, 1000)});
    std::vector<TiffEntry> oldJpeg = RgbEntries(6);
    oldJpeg.insert(oldJpeg.end(), {{513, 4, {1u << 31}}, {514, 4, {0xFFFFFFF0u}}});
    out.push_back({"tiff-old-jpeg-at-2GiB.tif", StripTiff(oldJpeg, garbage)});
    std::vector<TiffEntry> ycbcr = RgbEntries();
    ycbcr[4] = {262, 3, {6}};
    ycbcr.push_back({530, 3, {4, 4}});
    out.push_back({"tiff-ycbcr-data-short.tif", StripTiff(ycbcr, std::string(20, '\x80'))});

    // Absurd sizes, which the header must refuse, and a kind of TIFF the header does not read.
    const auto sized = [&](std::uint32_t width, std::uint32_t height, std::vector<TiffEntry> more) {
        std::vector<TiffEntry> entries = RgbEntries();
        entries[0] = {256, 4, {width}};
        entries[1] = {257, 4, {height}};
        for (const TiffEntry& entry : more)
            for (TiffEntry& e : entries)
                if (e.Tag == entry.Tag)
                    e = entry;
        return StripTiff(entries, std::string(Side * Side * 3, '\x40'));
    };
    out.push_back({"tiff-4GiB-wide.tif", sized(0xFFFFFFFFu, 1, {})});
    out.push_back({"tiff-just-over-the-bound.tif", sized(16385, 16384, {})});
    out.push_back({"tiff-0-rows-a-strip.tif", sized(Side, Side, {{278, 4, {0}}})});
    out.push_back({"tiff-65535-samples.tif", sized(Side, Side, {{277, 3, {65535}}})});
    out.push_back({"tiff-0-bits-a-sample.tif", sized(Side, Side, {{258, 3, {0, 0, 0}}})});
    out.push_back(
        {"tiff-bigtiff.tif", Of({'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0}) + std::string(40, '\xFF')});
}

// ---- GIF ---------------------------------------------------------------------------------------

void AddGif(Corpus& out)
{
    // One frame: screen (13 bytes), 4 colours, the loop extension, a control extension, then the
    // image descriptor at 52 (left, top, width, height, flags), its code size at 62 and its data.
    const std::string gif = AnimatedGif(1, Side, Side);
    constexpr std::size_t descriptor = 52, codeSize = 62, data = 63;
    out.push_back({"gif-sub-block-past-the-end.gif", gif.substr(0, data) + "\xFF" + gif.substr(data + 1, 20)});
    out.push_back(
        {"gif-sub-block-past-the-trailer.gif", gif.substr(0, data) + "\xFF" + gif.substr(data + 1, 30) + ";"});
    out.push_back({"gif-extension-past-the-end.gif", gif.substr(0, 44) + "\x21\xFE\xFF" + "comment"});
    out.push_back({"gif-without-trailer.gif", gif.substr(0, gif.size() - 1)});
    out.push_back({"gif-screen-only.gif", gif.substr(0, 25) + ";"});
    out.push_back({"gif-global-table-past-the-end.gif", Put(gif.substr(0, 20), 10, 0x87, 1)});
    out.push_back({"gif-local-table-past-the-end.gif", Put(gif, descriptor + 9, 0x87, 1).substr(0, data + 40)});

    // Images outside their screen, larger than it, or of no size.
    const auto placed = [&](std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height) {
        std::string image = gif;
        const std::uint32_t fields[] = {left, top, width, height};
        for (std::size_t i = 0; i < 4; ++i)
            Set(image, descriptor + 1 + 2 * i, fields[i], 2);
        return image;
    };
    out.push_back({"gif-image-far-right.gif", placed(60000, 0, Side, Side)});
    out.push_back({"gif-image-far-down.gif", placed(0, 60000, Side, Side)});
    out.push_back({"gif-image-at-65535-65535.gif", placed(65535, 65535, Side, Side)});
    out.push_back({"gif-image-larger-than-its-data.gif", placed(0, 0, 64, 64)});
    out.push_back({"gif-image-0-wide.gif", placed(0, 0, 0, Side)});
    out.push_back({"gif-screen-0-by-0.gif", Put(gif, 6, 0)});

    // Code sizes no decoder can use, and codes that are not in the table or overflow it.
    for (int size : {0, 1, 9, 12, 255})
        out.push_back({"gif-code-size-" + std::to_string(size) + ".gif", Put(gif, codeSize, size, 1)});
    const auto withData = [&](const std::string& subBlocks) { return gif.substr(0, data) + subBlocks + ";"; };
    out.push_back({"gif-codes-not-in-the-table.gif", withData(Of({200}) + std::string(200, '\xFF') + Of({0}))});
    CodePacker noEnd;
    noEnd.Code(4, 3);
    noEnd.Code(1, 3);
    out.push_back({"gif-codes-without-end.gif", withData(noEnd.SubBlocks())});
    // 6000 codes without a clear code: the table is full after about 4090 of them.
    CodePacker full;
    full.Code(4, 3);
    int width = 3, next = 6;
    for (int i = 0; i < 6000; ++i) {
        full.Code(0, width);
        if (i > 0 && next < 4096 && ++next == 1 << width && width < 12)
            ++width;
    }
    full.Code(5, width);
    out.push_back({"gif-code-table-overflow.gif",
                   Put(Put(withData(full.SubBlocks()), descriptor + 5, 80, 2), descriptor + 7, 80, 2)});
    out.push_back({"gif-5000-frames.gif", AnimatedGif(5000, 1, 1, true)});
}

// ---- PNG ---------------------------------------------------------------------------------------

// Bytes in zlib's form, in stored (uncompressed) blocks.
std::string Stored(const std::string& raw)
{
    Bytes z;
    z.U8(0x78).U8(0x01);
    for (std::size_t at = 0;; at += 65535) {
        const std::string block = raw.substr(std::min(at, raw.size()), 65535);
        const bool last = at + block.size() >= raw.size();
        const auto length = static_cast<std::uint32_t>(block.size());
        z.U8(last ? 1 : 0).U16(length).U16(~length & 0xFFFF).Append(block);
        if (last)
            break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return z.U32BE(b << 16 | a).Data();
}

std::string PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colourType = 2,
                      std::uint8_t interlace = 0)
{
    return Bytes().U32BE(width).U32BE(height).U8(depth).U8(colourType).U8(0).U8(0).U8(interlace).Data();
}

// Rows of a filter byte and rowBytes bytes of a grey level.
std::string PngRows(std::uint32_t rows, std::uint32_t rowBytes, char filter = 0)
{
    return Repeat(filter + std::string(rowBytes, '\x80'), static_cast<int>(rows));
}

// The signature, the header, other chunks, then the compressed data and the end.
std::string PngFile(const std::string& header, const std::string& chunks, const std::string& compressed)
{
    return std::string("\x89PNG\r\n\x1A\n") + PngChunk("IHDR", header) + chunks + PngChunk("IDAT", compressed) +
           PngChunk("IEND", "");
}

// A colour profile of one tag, which lies at tagOffset.
std::string Profile(std::uint32_t tagOffset)
{
    return Bytes().U32BE(144).Text("lcms").U32BE(0x02100000).Text("mntrRGB XYZ ").Zeros(12).Text("acsp").Zeros(88)
        .U32BE(1).Text("desc").U32BE(tagOffset).U32BE(0x100).Data();
}

void AddPng(Corpus& out)
{
    const std::string rows = PngRows(Side, Side * 3);
    const std::string png = PngFile(PngHeader(Side, Side), "", Stored(rows));
    constexpr std::size_t dataLength = 33; // after the signature and the header chunk
    AddPastTheEnd(out, "png-data-length", ".png", png, dataLength, true);
    const std::string text =
        PngFile(PngHeader(Side, Side), PngChunk("tEXt", std::string("Title\0hostile", 13)), Stored(rows));
    AddPastTheEnd(out, "png-text-length", ".png", text, dataLength, true);
    out.push_back({"png-header-length-4GiB-less-16.png", Put(png, 8, 0xFFFFFFF0u, 4, true)});

    // Wrong checksums, and chunks missing, empty or out of their order.
    const std::size_t end = png.size() - 12;
    out.push_back({"png-header-crc-wrong.png", Put(png, 29, 0x12345678)});
    out.push_back({"png-data-crc-wrong.png", Put(png, end - 4, 0x12345678)});
    out.push_back({"png-end-crc-wrong.png", Put(png, png.size() - 4, 0x12345678)});
    out.push_back({"png-without-end.png", png.substr(0, end)});
    out.push_back({"png-data-empty.png", PngFile(PngHeader(Side, Side), "", "")});
    out.push_back({"png-data-missing.png",
                   std::string("\x89PNG\r\n\x1A\n") + PngChunk("IHDR", PngHeader(Side, Side)) + PngChunk("IEND", "")});
    out.push_back({"png-header-after-the-data.png",
                   std::string("\x89PNG\r\n\x1A\n") + PngChunk("IDAT", Stored(rows)) +
                       PngChunk("IHDR", PngHeader(Side, Side))});

    // Compressed data that is garbage, short, too long, or of filters that do not exist.
    out.push_back({"png-data-not-zlib.png", PngFile(PngHeader(Side, Side), "", std::string(200, '\xFF'))});
    out.push_back(
        {"png-data-short-of-rows.png", PngFile(PngHeader(Side, Side), "", Stored(PngRows(Side / 2, Side * 3)))});
    out.push_back(
        {"png-data-rows-too-long.png", PngFile(PngHeader(Side, Side), "", Stored(PngRows(Side * 2, Side * 3)))});
    out.push_back({"png-filter-5.png", PngFile(PngHeader(Side, Side), "", Stored(PngRows(Side, Side * 3, 5)))});
    out.push_back({"png-stored-block-past-the-data.png",
                   PngFile(PngHeader(Side, Side), "", Of({0x78, 0x01, 1, 0xFF, 0xFF, 0, 0}) + std::string(100, 'x'))});
    out.push_back(
        {"png-interlaced-short.png", PngFile(PngHeader(Side, Side, 8, 2, 1), "", Stored(PngRows(4, Side * 3)))});
    out.push_back({"png-16-bit-short.png", PngFile(PngHeader(Side, Side, 16), "", Stored(PngRows(4, Side * 6)))});

    // Palettes missing, short of the indices, too long, and transparency longer than the palette.
    const std::string indices = Stored(Repeat(std::string(1, '\0') + std::string(Side, '\xFF'), Side));
    const std::string paletted = PngHeader(Side, Side, 8, 3);
    out.push_back({"png-palette-missing.png", PngFile(paletted, "", indices)});
    out.push_back(
        {"png-palette-of-2-indices-255.png", PngFile(paletted, PngChunk("PLTE", std::string(6, '\x40')), indices)});
    out.push_back({"png-palette-of-300.png", PngFile(paletted, PngChunk("PLTE", std::string(900, '\x40')), indices)});
    out.push_back({"png-transparency-past-the-palette.png",
                   PngFile(
            paletted, PngChunk("PLTE", std::string(6, '\x40')) + PngChunk("tRNS", std::string(256, '\x80')), indices)});

    // Colour profiles that are garbage or whose tags lie far outside them.
    out.push_back({"png-profile-garbage.png",
                   PngFile(
            PngHeader(Side, Side), PngChunk("iCCP", std::string("p\0\0", 3) + std::string(50, '\xFF')), Stored(rows))});
    out.push_back({"png-profile-tag-at-2GiB.png",
                   PngFile(PngHeader(Side, Side), PngChunk("iCCP", std::string("p\0\0", 3) + Stored(Profile(1u << 31))),
            Stored(rows))});

    // Absurd sizes, which the header must refuse, and sizes and depths of no pixels.
    out.push_back({"png-2GiB-wide.png", PngFile(PngHeader(0x7FFFFFFF, 1), "", Stored(rows))});
    out.push_back({"png-4GiB-square.png", PngFile(PngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), "", Stored(rows))});
    out.push_back({"png-just-over-the-bound.png", PngFile(PngHeader(16385, 16384), "", Stored(rows))});
    out.push_back({"png-0-wide.png", PngFile(PngHeader(0, Side), "", Stored(rows))});
    out.push_back({"png-depth-3.png", PngFile(PngHeader(Side, Side, 3), "", Stored(rows))});
}

// A zlib stream of one block of its own codes that inflates to 1 + 258 n zero bytes from n / 4
// bytes: a literal 0, then n copies of 258 bytes from one back, each of two bits.
std::string ZeroBomb(std::uint32_t copies)
{
    std::string z = Of({0x78, 0x01});
    std::uint32_t pending = 0;
    int filled = 0;
    const auto put = [&](std::uint32_t value, int bits) { // fields go low bit first
        for (int i = 0; i < bits; ++i) {
            pending |= (value >> i & 1u) << filled;
            if (++filled == 8) {
                z += static_cast<char>(pending);
                pending = 0;
                filled = 0;
            }
        }
    };
    const auto code = [&](std::uint32_t value, int bits) { // codes go high bit first
        for (int i = bits - 1; i >= 0; --i)
            put(value >> i, 1);
    };
    put(1, 1); // the last block
    put(2, 2); // of its own codes
    put(286 - 257, 5); // literal and length codes up to 285
    put(0, 5); // one distance code
    put(18 - 4, 4); // code-length codes up to the one for length 1
    // Code lengths 0 ("0"), 1 ("10") and 2 ("11"), listed in the format's order.
    for (const int length : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1})
        put(length == 0 ? 1 : length <= 2 ? 2 : 0, 3);
    const auto length = [&](int bits) { bits == 0 ? code(0, 1) : code(bits == 1 ? 2 : 3, 2); };
    // Literal 0 "10", end "11", length 258 "0"; distance 1 "0".
    for (int symbol = 0; symbol < 286; ++symbol)
        length(symbol == 285 ? 1 : symbol == 0 || symbol == 256 ? 2 : 0);
    length(1);
    code(2, 2);
    for (std::uint32_t i = 0; i < copies; ++i)
        code(0, 2);
    code(3, 2);
    put(0, (8 - filled) % 8); // to the byte
    // Adler-32 of zeros: 1, and the count of them.
    const std::uint64_t inflated = 1 + 258 * std::uint64_t{copies};
    return z + Bytes().U32BE(static_cast<std::uint32_t>((inflated % 65521) << 16 | 1)).Data();
}

void AddPngChunkFloods(Corpus& out)
{
    const std::string header = PngHeader(Side, Side);
    const std::string rows = Stored(PngRows(Side, Side * 3));
    const std::string bomb = ZeroBomb((400u << 20) / 258);
    const auto png = [&](const std::string& before, const std::string& after = "") {
        return std::string("\x89PNG\r\n\x1A\n") + PngChunk("IHDR", header) + before + PngChunk("IDAT", rows) + after +
               PngChunk("IEND", "");
    };
    const std::string text = Repeat(PngChunk("tEXt", std::string("k\0v", 3)), 200000);
    out.push_back({"png-text-200000-chunks.png", png(text)});
    out.push_back({"png-text-200000-chunks-after-the-data.png", png("", text)});
    out.push_back({"png-compressed-text-100000-chunks.png",
                   png(Repeat(PngChunk("zTXt", std::string("k\0\0", 3) + Stored("v")), 100000))});
    out.push_back({"png-private-200000-chunks.png", png(Repeat(PngChunk("prVt", "v"), 200000))});
    out.push_back({"png-gamma-200000-chunks.png", png(Repeat(PngChunk("gAMA", Bytes().U32BE(45455).Data()), 200000))});
    const std::string compressed = PngChunk("zTXt", std::string("Comment\0\0", 9) + bomb);
    const std::string international = PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + bomb);
    out.push_back({"png-compressed-text-400MiB.png", png(compressed)});
    out.push_back({"png-international-text-400MiB.png", png(international)});
    out.push_back({"png-two-texts-of-400MiB.png", png(compressed + international)});
    out.push_back({"png-colour-profile-400MiB.png", png(PngChunk("iCCP", std::string("p\0\0", 3) + bomb))});
    out.push_back({"ico-png-compressed-text-400MiB.ico", Ico(Side, Side, png(compressed))});
}

// ---- JPEG --------------------------------------------------------------------------------------

// Where the first marker segment of that marker starts (its 0xFF).
std::size_t MarkerAt(const std::string& jpeg, std::uint8_t marker)
{
    const std::size_t at = jpeg.find(std::string{'\xFF', static_cast<char>(marker)});
    if (at == std::string::npos)
        throw std::logic_error("no such marker");
    return at;
}

std::string ExifJpeg(const std::string& tiff)
{
    return WithSegment(TwoColourJpeg(Side, Side, Side / 2), ExifSegment(tiff));
}

void AddExif(Corpus& out)
{
    // Offsets count from the Exif block's TIFF structure; "just past the end" is just past the block.
    const std::string exif = ExifTiff(false, 6);
    const std::size_t first = Get(exif, 4), link = TiffLinkAt(exif);
    for (const auto& [stem, field] : {std::pair{"first-directory-at", std::size_t{4}}, {"next-directory-at", link}}) {
        Corpus offsets;
        AddPastTheEnd(offsets, "jpeg-exif-" + std::string(stem), ".jpg", exif, field);
        for (auto& [name, tiff] : offsets)
            out.push_back({name, ExifJpeg(tiff)});
    }
    out.push_back({"jpeg-exif-entry-count-65535.jpg", ExifJpeg(Put(exif, first, 0xFFFF, 2))});
    out.push_back(
        {"jpeg-exif-directory-linked-to-itself.jpg", ExifJpeg(Put(exif, link, static_cast<std::uint32_t>(first)))});
    out.push_back({"jpeg-exif-directories-in-a-ring.jpg",
                   ExifJpeg(Put(exif, exif.size() - 4, static_cast<std::uint32_t>(first)))});
    out.push_back({"jpeg-exif-byte-order-unknown.jpg", ExifJpeg(Put(exif, 0, 0x4958, 2))});

    // Pointers to the other directories, values and the thumbnail, outside the block or the file.
    const auto withEntries = [](const std::vector<TiffEntry>& entries, const std::vector<TiffEntry>& second = {}) {
        TiffWriter tiff(false);
        tiff.Directory(entries);
        if (!second.empty())
            tiff.Directory(second);
        return tiff.Bytes();
    };
    for (const auto& [name, offset] :
        {std::pair{"1GiB", 1u << 30}, {"2GiB", 1u << 31}, {"4GiB-less-16", 0xFFFFFFF0u}}) {
        const std::string at = std::string("-at-") + name + ".jpg";
        out.push_back({"jpeg-exif-sub-directory" + at, ExifJpeg(withEntries({{274, 3, {1}}, {34665, 4, {offset}}}))});
        out.push_back({"jpeg-exif-gps-directory" + at, ExifJpeg(withEntries({{274, 3, {1}}, {34853, 4, {offset}}}))});
        out.push_back(
            {"jpeg-exif-text" + at, ExifJpeg(Retyped(withEntries({{270, 4, {offset}}, {274, 3, {1}}}), 270, 2, 100))});
        out.push_back({"jpeg-exif-thumbnail" + at,
                       ExifJpeg(withEntries({{274, 3, {1}}}, {{259, 3, {6}}, {513, 4, {offset}}, {514, 4, {1000}}}))});
    }
    out.push_back(
        {"jpeg-exif-sub-directory-is-the-first.jpg", ExifJpeg(withEntries({{274, 3, {1}}, {34665, 4, {8}}}))});
    out.push_back({"jpeg-exif-count-wraps-32-bits.jpg",
                   ExifJpeg(Retyped(withEntries({{274, 3, {1}}, {282, 4, {8}}}), 282, 5, 0x20000000))});
    out.push_back({"jpeg-exif-thumbnail-length-2GiB.jpg",
                   ExifJpeg(withEntries({{274, 3, {1}}}, {{259, 3, {6}}, {513, 4, {8}}, {514, 4, {1u << 31}}}))});
    out.push_back({"jpeg-exif-segment-length-past-the-end.jpg", Put(ExifJpeg(exif), 4, 0xFFFF, 2, true)});
}

void AddJpeg(Corpus& out)
{
    AddExif(out);
    const std::string jpeg = TwoColourJpeg(Side, Side, Side / 2);
    const std::size_t dqt = MarkerAt(jpeg, 0xDB), dht = MarkerAt(jpeg, 0xC4), sof = MarkerAt(jpeg, 0xC0);
    const std::size_t dri = MarkerAt(jpeg, 0xDD), sos = MarkerAt(jpeg, 0xDA), entropy = sos + 2 + 12;
    const auto segmentAfterStart = [&](const std::string& segment) { return WithSegment(jpeg, segment); };
    const auto put = [&](std::size_t at, std::uint32_t value, int size = 1) {
        return Put(jpeg, at, value, size, true);
    };

    // Segment lengths that go nowhere, back, or past the end.
    out.push_back({"jpeg-segment-length-0.jpg", segmentAfterStart(Of({0xFF, 0xFE, 0, 0}))});
    out.push_back({"jpeg-segment-length-1.jpg", segmentAfterStart(Of({0xFF, 0xFE, 0, 1}))});
    out.push_back({"jpeg-segment-length-past-the-end.jpg", segmentAfterStart(Of({0xFF, 0xFE, 0xFF, 0xFF}))});
    out.push_back({"jpeg-quantisation-length-3.jpg", put(dqt + 2, 3, 2)});
    out.push_back({"jpeg-huffman-length-past-the-end.jpg", put(dht + 2, 0xFFFF, 2)});
    out.push_back({"jpeg-scan-length-past-the-end.jpg", put(sos + 2, 0xFFFF, 2)});

    // Tables that do not exist or do not fit.
    out.push_back({"jpeg-quantisation-table-15.jpg", put(dqt + 4, 0x0F)});
    out.push_back({"jpeg-huffman-counts-over-256.jpg",
                   jpeg.substr(0, dht + 5) + std::string(16, '\xFF') + jpeg.substr(dht + 21)});
    out.push_back({"jpeg-huffman-tables-missing.jpg",
                   Put(Put(jpeg, dht + 1, 0xFE, 1), MarkerAt(jpeg.substr(dht + 2), 0xC4) + dht + 3, 0xFE, 1)});
    out.push_back({"jpeg-quantisation-table-undefined.jpg", put(sof + 12, 3)});
    out.push_back({"jpeg-scan-tables-undefined.jpg", put(sos + 6, 0x33)});
    out.push_back({"jpeg-scan-component-unknown.jpg", put(sos + 5, 9)});
    out.push_back({"jpeg-scan-components-9.jpg", put(sos + 4, 9)});

    // Frames of no components, too many, or sampling factors out of range.
    out.push_back({"jpeg-components-0.jpg", put(sof + 9, 0)});
    out.push_back({"jpeg-components-255.jpg", put(sof + 9, 255)});
    out.push_back({"jpeg-sampling-0.jpg", put(sof + 11, 0)});
    out.push_back({"jpeg-sampling-15.jpg", put(sof + 11, 0xFF)});
    out.push_back({"jpeg-sampling-4-of-1.jpg", put(sof + 11, 0x44)});
    out.push_back({"jpeg-precision-12.jpg", put(sof + 4, 12)});
    out.push_back({"jpeg-second-frame-65535-square.jpg",
                   jpeg.substr(0, dht) + Put(Put(jpeg.substr(sof, 19), 5, 0xFFFF, 2, true), 7, 0xFFFF, 2, true) +
            jpeg.substr(dht)});
    for (const auto& [name, marker] : {std::pair{"progressive", 0xC2}, {"lossless", 0xC3}, {"arithmetic", 0xC9}})
        out.push_back({std::string("jpeg-") + name + "-frame-of-baseline-scans.jpg", put(sof + 1, marker)});
    out.push_back({"jpeg-progressive-bits-13.jpg", Put(put(sof + 1, 0xC2), sos + 13, 0xDD, 1)});

    // Scans each of which the decoder passes over the whole picture for: scans times pixels is
    // bounded at 2^31. A picture of 2^24 pixels may have 128 scans, one of 2^28 pixels 8.
    out.push_back({"jpeg-progressive-4096-square-128-scans.jpg", FlatJpeg(4096, 4096, 1, true, 127)});
    out.push_back({"jpeg-progressive-4096-square-129-scans.jpg", FlatJpeg(4096, 4096, 1, true, 128)});
    out.push_back({"jpeg-progressive-16384-square-9-scans.jpg", FlatJpeg(16384, 16384, 1, true, 8)});
    out.push_back({"jpeg-progressive-16384-square-256-scans.jpg", FlatJpeg(16384, 16384, 1, true, 255)});

    // Restart markers that are not there, entropy data that never ends, a missing end.
    out.push_back({"jpeg-restart-every-block.jpg", put(dri + 5, 1)});
    out.push_back(
        {"jpeg-entropy-all-ones.jpg", jpeg.substr(0, entropy) + Repeat(Of({0xFF, 0}), 200) + Of({0xFF, 0xD9})});
    out.push_back({"jpeg-without-end.jpg", jpeg.substr(0, jpeg.size() - 2)});

    // A colour profile whose tag lies far outside it.
    const std::string profile = Profile(1u << 31);
    out.push_back({"jpeg-profile-tag-at-2GiB.jpg",
                   segmentAfterStart(Bytes().U16BE(0xFFE2).U16BE(static_cast<std::uint32_t>(2 + 14 + profile.size()))
                                         .Text(std::string_view("ICC_PROFILE\0\1\1", 14)).Append(profile).Data())});

    // Absurd sizes, which the header must refuse, and sizes of no pixels.
    out.push_back({"jpeg-65535-square.jpg", JpegHeaders(65535, 65535, 0xC0, 1)});
    out.push_back({"jpeg-just-over-the-bound.jpg", JpegHeaders(16385, 16384, 0xC0, 1)});
    out.push_back({"jpeg-0-high.jpg", put(sof + 5, 0, 2)});
    out.push_back({"jpeg-0-wide.jpg", put(sof + 7, 0, 2)});
}

// ---- ICO ---------------------------------------------------------------------------------------

// An icon's 32-bit bitmap of side x side: its header, its colour rows and its mask rows.
std::string IconBitmap(std::uint32_t side)
{
    return IconDib(static_cast<std::int32_t>(side), static_cast<std::int32_t>(2 * side)) +
        std::string(side * side * 4, '\x40') + std::string(side * 4, '\0');
}

// An icon directory of entries (offset, length) of 16 x 16, then the bytes after it.
std::string IconDirectory(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries, const std::string& after)
{
    Bytes b;
    b.U16(0).U16(1).U16(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [offset, length] : entries)
        b.U8(Side).U8(Side).U8(0).U8(0).U16(1).U16(32).U32(length).U32(offset);
    return b.Append(after).Data();
}

void AddIco(Corpus& out)
{
    const std::string bitmap = IconBitmap(Side);
    const std::string ico = Ico(Side, Side, bitmap);
    constexpr std::size_t length = 14, offset = 18, image = 22;
    AddPastTheEnd(out, "ico-image-at", ".ico", ico, offset);
    AddPastTheEnd(out, "ico-image-length", ".ico", ico, length);
    out.push_back({"ico-image-end-wraps-32-bits.ico", Put(Put(ico, offset, 0xFFFFFF00u), length, 0x200)});
    out.push_back({"ico-image-at-0.ico", Put(ico, offset, 0)});
    out.push_back({"ico-entries-point-at-each-other.ico", IconDirectory({{22, 16}, {6, 16}}, bitmap)});
    out.push_back({"ico-1024-entries-of-one-image.ico",
                   IconDirectory(std::vector<std::pair<std::uint32_t, std::uint32_t>>(
                                     1024, {6 + 16 * 1024, static_cast<std::uint32_t>(bitmap.size())}),
                                 bitmap)});
    out.push_back({"ico-count-65535.ico", Put(ico, 4, 0xFFFF, 2)});
    out.push_back({"ico-count-0.ico", Put(ico, 4, 0, 2)});
    out.push_back({"ico-cursor.ico", Put(ico, 2, 2, 2)});

    // Bitmaps whose header, pixels or mask are not all there, or whose size is absurd.
    out.push_back({"ico-bitmap-mask-missing.ico", Ico(Side, Side, bitmap.substr(0, 40 + Side * Side * 4))});
    out.push_back({"ico-bitmap-pixels-missing.ico", Ico(Side, Side, bitmap.substr(0, 40))});
    out.push_back({"ico-bitmap-header-size-4GiB-less-16.ico", Put(ico, image, 0xFFFFFFF0u)});
    out.push_back({"ico-bitmap-larger-than-its-data.ico", Ico(Side, Side, IconDib(64, 128) + bitmap.substr(40))});
    out.push_back({"ico-bitmap-2GiB-wide.ico", Ico(Side, Side, IconDib(INT32_MAX, 2) + bitmap.substr(40))});
    out.push_back({"ico-bitmap-height-odd.ico", Ico(Side, Side, IconDib(Side, 2 * Side - 1) + bitmap.substr(40))});
    out.push_back({"ico-bitmap-height-0.ico", Ico(Side, Side, IconDib(Side, 0) + bitmap.substr(40))});
    out.push_back({"ico-bitmap-top-down.ico",
                   Ico(Side, Side, IconDib(Side, -2 * static_cast<std::int32_t>(Side)) + bitmap.substr(40))});
    out.push_back({"ico-bitmap-palette-past-the-entry.ico",
                   Ico(Side, Side, BmpHeader(Side, 2 * Side, 8, 0, 256) + GreyTable(10))});

    // Embedded PNGs cut short, longer than the file, or of an absurd size.
    const std::string png = PngFile(PngHeader(Side, Side), "", Stored(PngRows(Side, Side * 3)));
    out.push_back({"ico-png-cut.ico", Ico(Side, Side, png.substr(0, png.size() / 2))});
    out.push_back({"ico-png-length-past-the-end.ico",
                   Put(Ico(Side, Side, png), length, static_cast<std::uint32_t>(png.size() + 100))});
    out.push_back({"ico-png-2GiB-wide.ico", Ico(0, 0, Png(0x7FFFFFFF, 1))});

    for (auto&& cut : Truncations("ico-bitmap.ico", ico, 24))
        out.push_back(std::move(cut));
    for (auto&& cut : Truncations("ico-png.ico", Ico(Side, Side, png), 16))
        out.push_back(std::move(cut));
}

// ---- EMF and WMF -------------------------------------------------------------------------------

std::string EmfRecord(std::uint32_t type, const std::string& parameters)
{
    return Bytes().U32(type).U32(static_cast<std::uint32_t>(8 + parameters.size())).Append(parameters).Data();
}

// The header (device 1024 x 768 pixels of 320 x 240 mm), the records and an end record.
std::string EmfFile(const std::vector<std::string>& records, bool withEnd = true)
{
    std::string body;
    for (const std::string& record : records)
        body += record;
    if (withEnd)
        body += EmfRecord(14, Bytes().U32(0).U32(16).U32(20).Data());
    std::string header = Emf(Side - 1, Side - 1, 423, 423);
    header = Put(Put(header, 48, static_cast<std::uint32_t>(header.size() + body.size())), 52,
                 static_cast<std::uint32_t>(1 + records.size() + withEnd));
    header = Put(Put(Put(Put(header, 72, 1024), 76, 768), 80, 320), 84, 240);
    return header + body;
}

std::string EmfRectangle() { return EmfRecord(43, Bytes().U32(1).U32(1).U32(10).U32(10).Data()); }

// A record that draws a 4 x 4 bitmap: its header 80 bytes into the record, its pixels 40 bytes later.
std::string EmfBitmap(const std::string& bitmapHeader)
{
    return EmfRecord(81, Bytes().Zeros(16).U32(0).U32(0).U32(0).U32(0).U32(4).U32(4).U32(80).U32(40).U32(120).U32(48)
                             .U32(0).U32(0x00CC0020).U32(4).U32(4).Append(bitmapHeader).Zeros(48).Data());
}

void AddEmf(Corpus& out)
{
    const std::string emf = EmfFile({EmfRectangle()});
    constexpr std::size_t firstRecord = 108;
    AddPastTheEnd(out, "emf-record-size", ".emf", emf, firstRecord + 4);
    out.push_back({"emf-record-size-0.emf", Put(emf, firstRecord + 4, 0)});
    out.push_back({"emf-record-size-7.emf", Put(emf, firstRecord + 4, 7)});
    out.push_back({"emf-record-count-1e6.emf", Put(emf, 52, 1000000)});
    out.push_back({"emf-bytes-past-the-end.emf", Put(emf, 48, static_cast<std::uint32_t>(emf.size() + 4))});
    out.push_back({"emf-header-size-past-the-records.emf", Put(emf, 4, 0x10000)});
    out.push_back({"emf-description-at-2GiB.emf", Put(Put(emf, 60, 10), 64, 1u << 31)});
    out.push_back({"emf-without-end.emf", EmfFile({EmfRectangle()}, false)});

    // Bitmaps of a drawing record that lie outside it, or are of an absurd size.
    const std::string drawn = EmfFile({EmfBitmap(BmpHeader(4, 4, 24))});
    AddPastTheEnd(out, "emf-bitmap-pixels-at", ".emf", drawn, firstRecord + 8 + 16 + 24 + 8);
    out.push_back({"emf-bitmap-header-at-2GiB.emf", Put(drawn, firstRecord + 8 + 16 + 24, 1u << 31)});
    out.push_back({"emf-bitmap-2GiB-wide.emf", EmfFile({EmfBitmap(BmpHeader(INT32_MAX, 4, 24))})});
    // A line of 2^30 points that has two, and extended records whose size runs past the file.
    out.push_back({"emf-line-of-1GiB-points.emf",
                   EmfFile({EmfRecord(87, Bytes().Zeros(16).U32(1u << 30).U32(0).U32(0x00050005).Data())})});
    const std::string plusHeader = Bytes().U16(0x4001).U16(1).U32(0x7FFFFFF0).U32(0xFFFFFFF0u).U32(0xDBC01002u).U32(0)
        .U32(96).U32(96).Data();
    const std::string plus =
        Bytes().U32(4 + static_cast<std::uint32_t>(plusHeader.size())).Text("EMF+").Append(plusHeader).Data();
    out.push_back({"emf-plus-record-size-past-the-end.emf", EmfFile({EmfRecord(70, plus), EmfRectangle()})});

    for (auto&& cut : Truncations("emf-drawing.emf", drawn, 8))
        out.push_back(std::move(cut));
}

std::string WmfRecord(std::uint16_t function, const std::string& parameters)
{
    return Bytes().U32(static_cast<std::uint32_t>(3 + parameters.size() / 2)).U16(function).Append(parameters).Data();
}

// A placeable metafile of 16 x 16 pixels: the headers, the records and an end record.
std::string WmfFile(const std::vector<std::string>& records, bool withEnd = true)
{
    std::string body;
    std::uint32_t largest = 3;
    for (const std::string& record : records) {
        body += record;
        largest = std::max(largest, static_cast<std::uint32_t>(record.size() / 2));
    }
    if (withEnd)
        body += WmfRecord(0, "");
    std::string header = Wmf(Side * 15, Side * 15, 1440).substr(0, 40);
    std::uint32_t checksum = 0;
    for (std::size_t at = 0; at < 20; at += 2)
        checksum ^= Get(header, at, 2);
    header = Put(Put(Put(header, 20, checksum, 2), 28, static_cast<std::uint32_t>(9 + body.size() / 2)), 34, largest);
    return header + body;
}

std::string WmfRectangle() { return WmfRecord(0x041B, Bytes().U16(10).U16(10).U16(1).U16(1).Data()); }

void AddWmf(Corpus& out)
{
    const std::string wmf = WmfFile({WmfRectangle()});
    constexpr std::size_t firstRecord = 40;
    AddPastTheEnd(out, "wmf-record-size", ".wmf", wmf, firstRecord);
    out.push_back({"wmf-record-size-0.wmf", Put(wmf, firstRecord, 0)});
    out.push_back({"wmf-record-size-2.wmf", Put(wmf, firstRecord, 2)});
    out.push_back({"wmf-largest-record-too-small.wmf", Put(wmf, 34, 3)});
    out.push_back({"wmf-size-past-the-end.wmf", Put(wmf, 28, static_cast<std::uint32_t>(wmf.size()))});
    out.push_back({"wmf-without-end.wmf", WmfFile({WmfRectangle()}, false)});

    // Counts and bitmaps of records that do not fit them.
    out.push_back({"wmf-polygon-of-32767-points.wmf",
                   WmfFile({WmfRecord(0x0324, Bytes().U16(32767).U16(1).U16(1).U16(9).U16(9).Data())})});
    out.push_back({"wmf-escape-length-past-the-end.wmf",
                   WmfFile({WmfRecord(0x0626, Bytes().U16(15).U16(0xFFFF).U16(0).Data())})});
    out.push_back({"wmf-text-length-past-the-record.wmf",
                   WmfFile({WmfRecord(0x0521, Bytes().U16(32767).Text("ab").U16(1).U16(1).Data())})});
    const auto stretched = [](const std::string& bitmapHeader) {
        // Raster operation and colour use, then the source's and the destination's height, width, y and x.
        const std::string place =
            Bytes().U32(0x00CC0020).U16(0).U16(4).U16(4).U16(0).U16(0).U16(4).U16(4).U16(0).U16(0).Data();
        return WmfFile({WmfRecord(0x0F43, place + bitmapHeader + std::string(48, '\0'))});
    };
    out.push_back({"wmf-bitmap-2GiB-wide.wmf", stretched(BmpHeader(INT32_MAX, 4, 24))});
    out.push_back({"wmf-bitmap-header-size-4GiB-less-16.wmf", stretched(Put(BmpHeader(4, 4, 24), 0, 0xFFFFFFF0u))});
    out.push_back({"wmf-bitmap-palette-of-2GiB.wmf", stretched(BmpHeader(4, 4, 8, 0, 1u << 31))});
    out.push_back({"wmf-brush-bitmap-2GiB-wide.wmf",
                   WmfFile({WmfRecord(0x0142, Bytes().U16(5).U16(0).Append(BmpHeader(INT32_MAX, 4, 24)).Data() +
                                                  std::string(48, '\0'))})});

    for (auto&& cut : Truncations("wmf-drawing.wmf", stretched(BmpHeader(4, 4, 24)), 4))
        out.push_back(std::move(cut));
}

// ---- TIFF directory entries, in a TIFF and in an Exif block ------------------------------------
// The decoder reads every entry of a TIFF's first directory and sizes its values in 32 bits: a
// count whose size wraps crashed it (big-endian) or stalled it (little-endian).

constexpr std::uint16_t PrivateTag = 65000;

// Entries of the private tags from PrivateTag on, one value each, to be retyped.
std::vector<TiffEntry> PrivateEntries(int count)
{
    std::vector<TiffEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({static_cast<std::uint16_t>(PrivateTag + i), 4, {0}});
    return entries;
}

// A picture of one strip with private entries after its own.
std::string PrivateTiff(bool bigEndian, int privateEntries)
{
    std::vector<TiffEntry> entries = RgbEntries();
    const std::vector<TiffEntry> more = PrivateEntries(privateEntries);
    entries.insert(entries.end(), more.begin(), more.end());
    return StripTiff(entries, std::string(Side * Side * 3, '\x40'), bigEndian);
}

// An Exif block as a camera writes it (orientation; a thumbnail's directory) with private entries
// in its first directory.
std::string PrivateExif(bool bigEndian, int privateEntries)
{
    std::vector<TiffEntry> first{{274, 3, {6}}, {296, 3, {2}}};
    const std::vector<TiffEntry> more = PrivateEntries(privateEntries);
    first.insert(first.end(), more.begin(), more.end());
    return TiffWriter(bigEndian).Directory(first).Directory({{259, 3, {6}}, {513, 4, {0}}, {514, 4, {0}}}).Bytes();
}

// Every private entry of the first directory given a type and a count.
std::string PrivateRetyped(std::string tiff, std::uint16_t type, std::uint32_t count)
{
    const bool bigEndian = tiff[0] == 'M';
    for (std::size_t entry = TiffEntryAt(tiff, PrivateTag); entry < TiffLinkAt(tiff); entry += 12)
        tiff = Put(Put(tiff, entry + 2, type, 2, bigEndian), entry + 4, count, 4, bigEndian);
    return tiff;
}

std::string Hex(std::uint32_t value)
{
    std::string text;
    do {
        text.insert(text.begin(), "0123456789abcdef"[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

// Each field of each entry of the first directory (tag, type, count, value or offset) set to 0, 1,
// a quarter, half less one and all of its range, each in a file of its own made by `file`.
template <typename File>
void AddEntryFields(Corpus& out, const std::string& stem, const std::string& extension, const std::string& tiff,
                    File file)
{
    const bool bigEndian = tiff[0] == 'M';
    const std::size_t directory = Get(tiff, 4, 4, bigEndian);
    const std::pair<const char*, int> fields[] = {{"tag", 2}, {"type", 2}, {"count", 4}, {"value", 4}};
    for (std::uint32_t i = 0, entries = Get(tiff, directory, 2, bigEndian); i < entries; ++i) {
        std::size_t at = directory + 2 + 12 * i;
        const std::string tag = std::to_string(Get(tiff, at, 2, bigEndian));
        for (const auto& [field, size] : fields) {
            const std::uint32_t all = size == 4 ? 0xFFFFFFFFu : 0xFFFFu;
            for (const std::uint32_t value : {0u, 1u, all / 4 + 1, all / 2, all})
                out.push_back({stem + "-" + tag + "-" + field + "-" + Hex(value) + extension,
                               file(Put(tiff, at, value, size, bigEndian))});
            at += size;
        }
    }
}

// A picture whose first directory points (by tag) at a sub-directory holding one private entry of
// type LONG and a count whose size wraps to 0.
std::string SubDirectoryTiff(bool bigEndian, std::uint16_t tag)
{
    TiffWriter tiff(bigEndian);
    const std::uint32_t pixels = tiff.Data(std::string(Side * Side * 3, '\x40'));
    std::vector<TiffEntry> entries = RgbEntries();
    entries.insert(entries.begin() + 5, {273, 4, {pixels}});
    entries.insert(entries.end(), {{279, 4, {Side * Side * 3}}, {tag, 4, {0}}});
    tiff.Directory(entries).Directory(PrivateEntries(1));
    // The writer linked the sub-directory as the next one: it becomes the tag's instead.
    std::string bytes = tiff.Bytes();
    const std::size_t link = TiffLinkAt(bytes);
    const std::uint32_t sub = Get(bytes, link, 4, bigEndian);
    bytes = Put(Put(bytes, link, 0, 4, bigEndian), TiffEntryAt(bytes, tag) + 8, sub, 4, bigEndian);
    return Put(bytes, sub + 2 + 4, 0x40000000, 4, bigEndian); // the private entry's count
}

void AddEntrySizes(Corpus& out)
{
    // Every type, known or not, with counts whose size wraps in 32 bits at 1, 2, 4 or 8 bytes a
    // value (to 0, or to a size that fits the entry itself).
    constexpr std::uint32_t wrapping[] = {0x20000000, 0x40000000, 0x40000001, 0x80000000, 0xC0000000, 0xFFFFFFFFu};
    for (const bool bigEndian : {false, true}) {
        const std::string tiffStem = bigEndian ? "tiff-mm" : "tiff";
        const std::string exifStem = bigEndian ? "jpeg-exif-mm" : "jpeg-exif";
        const std::string tiff = PrivateTiff(bigEndian, 1), exif = PrivateExif(bigEndian, 1);
        for (std::uint16_t type = 0; type <= 19; ++type)
            for (const std::uint32_t count : wrapping) {
                const std::string name = "-entry-type-" + std::to_string(type) + "-count-" + Hex(count);
                out.push_back({tiffStem + name + ".tif", PrivateRetyped(tiff, type, count)});
                // The JPEG decoder reads no Exif entry: a few counts suffice to show it.
                if (count == 0x40000000 || count == 0xFFFFFFFFu)
                    out.push_back({exifStem + name + ".jpg", ExifJpeg(PrivateRetyped(exif, type, count))});
            }
        // Many such entries, each of which cost the little-endian decoder seconds.
        for (const int entries : {8, 64}) {
            const std::string name = std::to_string(entries) + "-entries-count-40000000";
            out.push_back(
                {tiffStem + "-" + name + ".tif", PrivateRetyped(PrivateTiff(bigEndian, entries), 4, 0x40000000)});
            out.push_back({exifStem + "-" + name + ".jpg",
                           ExifJpeg(PrivateRetyped(PrivateExif(bigEndian, entries), 4, 0x40000000))});
        }
        AddEntryFields(out, tiffStem + "-entry", ".tif", tiff, [](const std::string& bytes) { return bytes; });
        AddEntryFields(out, exifStem + "-entry", ".jpg", exif, ExifJpeg);
        // Sub-directories, which the decoder does not read: their pictures load.
        for (const auto& [name, tag] : {std::pair{"exif", 34665}, {"gps", 34853}, {"sub-image", 330}})
            out.push_back({tiffStem + "-" + name + "-directory-entry-count-40000000.tif",
                           SubDirectoryTiff(bigEndian, static_cast<std::uint16_t>(tag))});
    }
}

} // namespace

std::vector<NamedBytes> HostilePngChunks()
{
    Corpus out;
    AddPngChunkFloods(out);
    return out;
}

std::vector<NamedBytes> Truncations(const std::string& name, const std::string& bytes, std::size_t step)
{
    const std::size_t dot = name.rfind('.');
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length + 2 < bytes.size(); length += step)
        lengths.push_back(length);
    lengths.insert(lengths.end(), {bytes.size() - 2, bytes.size() - 1});
    std::vector<NamedBytes> cuts;
    for (const std::size_t length : lengths) {
        std::string digits = std::to_string(length);
        digits.insert(0, 6 - std::min<std::size_t>(digits.size(), 6), '0');
        cuts.push_back({name.substr(0, dot) + "-cut-" + digits + name.substr(dot), bytes.substr(0, length)});
    }
    return cuts;
}

std::vector<NamedBytes> HostileImages()
{
    Corpus out;
    AddBmp(out);
    AddTiff(out);
    AddEntrySizes(out);
    AddGif(out);
    AddPng(out);
    AddJpeg(out);
    AddIco(out);
    AddEmf(out);
    AddWmf(out);
    for (auto&& cut : Truncations("jpeg-exif.jpg", ExifJpeg(ExifTiff(true, 6)), 6))
        out.push_back(std::move(cut));
    return out;
}

} // namespace lumetta::test
