/*
 * Writes small pictures for the tests byte by byte: PNG, JPEG, GIF, BMP, TIFF, icon, EMF and WMF
 * files, or only their headers, with sizes and fields chosen by the caller. Most functions chain
 * calls on a Bytes builder that appends fields in order. CodePacker packs GIF codes low bit first
 * into sub-blocks, and EntropyWriter packs JPEG Huffman bits high bit first with 0xFF stuffing.
 * TiffWriter grows one buffer and patches each new directory's offset into the link the one before
 * left, so directories chain in call order. FlatPng relies on StoredZlib and PngChunk, with Crc32,
 * to make valid PNGs without a compressor.
 */
#include "ImageBytes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <span>

namespace lumetta::test {

// A table-driven, reflected CRC: the register starts at all ones and is inverted at the end, so
// empty input gives ~0xFFFFFFFF, which is 0.
std::uint32_t Crc32(std::string_view bytes)
{
    // A byte at a time: the pictures' pixel chunks run to many megabytes.
    static const std::array<std::uint32_t, 256> table = [] {
        // The table is built once, on the first call, from a function-local static; each entry is
        // the byte's remainder after eight shift steps.
        std::array<std::uint32_t, 256> crcs{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t crc = n;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
            crcs[n] = crc;
        }
        return crcs;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Only the low `bits` bits of the code are used, lowest first, each going into the lowest free bit
// of current_; with two bits already filled, the code 4 in 3 bits sets bit 4, giving current_ |=
// 0x10.
void CodePacker::Code(std::uint32_t code, int bits)
{
    for (int i = 0; i < bits; ++i) {
        current_ |= ((code >> i) & 1u) << filled_;
        if (++filled_ == 8)
            Flush();
    }
}

// Any partial last byte goes out with its high bits zero; the packed bytes are then cut into
// sub-blocks of at most 255 bytes, each led by its length, and a zero-length block ends them: 600
// bytes come out as 255, 255 and 90, then 0.
std::string CodePacker::SubBlocks()
{
    if (filled_ != 0)
        Flush();
    std::string out;
    for (std::size_t at = 0; at < packed_.size(); at += 255) {
        const std::string block = packed_.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    return out + '\0';
}

// Appends the byte being filled and starts a fresh one.
void CodePacker::Flush()
{
    packed_ += static_cast<char>(current_);
    current_ = 0;
    filled_ = 0;
}

namespace {

// Huffman-coded bits, packed from the high bit down, a 0xFF byte followed by a stuffed zero.
class EntropyWriter {
public:
    // The low `count` bits of value go in from the highest down, so Bits(0b101, 3) sends 1, 0, 1.
    void Bits(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1u));
            if (++filled_ == 8)
                Flush();
        }
    }
    // To a whole byte with one-bits, as before a restart marker.
    void Align()
    {
        // Does nothing when the last byte is already whole.
        while (filled_ != 0)
            Bits(1, 1);
    }
    // Writes straight into data_, past the bit buffer and its stuffing, so it must follow Align;
    // bits still pending would otherwise land after the marker.
    void Marker(std::uint8_t marker) { (data_ += '\xFF') += static_cast<char>(marker); }
    const std::string& Data() const { return data_; }

private:
    void Flush()
    {
        data_ += static_cast<char>(current_);
        // A 0xFF in entropy-coded data is followed by 0x00 so that a decoder does not read it as
        // the start of a marker.
        if (current_ == 0xFF)
            data_ += '\0';
        current_ = 0;
        filled_ = 0;
    }
    std::string data_;
    std::uint8_t current_ = 0;
    int filled_ = 0;
};

} // namespace

// A baseline JPEG of three components at one-by-one sampling and only DC coefficients: blocks
// whose left edge lies before split are red, the rest blue. Only whole blocks are coded, width / 8
// by height / 8.
std::string TwoColourJpeg(std::uint16_t width, std::uint16_t height, std::uint16_t split)
{
    // Y, Cb, Cr of red and of blue, as DC coefficients with a quantizer of 1: 8 x (value - 128).
    constexpr int red[3] = {8 * (76 - 128), 8 * (85 - 128), 8 * (255 - 128)};
    // Traced through dc below: red's Y is -416 (category 9) and Cr 1016 (category 10); going from
    // red to blue, Cb changes by 1360 and Cr by -1184, both category 11, which is why the DC table
    // holds 11.
    constexpr int blue[3] = {8 * (29 - 128), 8 * (255 - 128), 8 * (107 - 128)};
    Bytes b;
    // The start-of-image marker, then a JFIF segment whose length of 16 counts its own two bytes
    // and the 14 given.
    b.U16BE(0xFFD8).U16BE(0xFFE0).U16BE(16).Text(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    // Quantization table 0 of 64 ones; its length is 2 + 1 + 64 = 67.
    b.U16BE(0xFFDB).U16BE(67).U8(0).Text(std::string(64, '\1'));
    // The frame header's length of 17 is 2 + 1 + 2 + 2 + 1 for the fields, plus 3 bytes for each
    // of three components; each component takes sampling 0x11 and table 0.
    b.U16BE(0xFFC0).U16BE(17).U8(8).U16BE(height).U16BE(width).U8(3);
    for (int c = 1; c <= 3; ++c)
        b.U8(c).U8(0x11).U8(0);
    // DC: category 0 is "0"; 8, 9 and 10 are "100", "101", "110"; 11 is "1110". AC: only the
    // end of block, "0".
    b.U16BE(0xFFC4).U16BE(3 + 16 + 5).U8(0x00).U8(1).U8(0).U8(3).U8(1).Zeros(12).U8(0).U8(8).U8(9).U8(10).U8(11);
    // AC table 0 with one code of length 1 for symbol 0, the end of block; its length is 2 + 1 for
    // the class byte + 16 counts + 1 symbol.
    b.U16BE(0xFFC4).U16BE(3 + 16 + 1).U8(0x10).U8(1).Zeros(15).U8(0);
    // Each row of blocks is a restart interval of its own, so that each starts from DC 0.
    const int columns = width / 8, rows = height / 8;
    // The restart interval is one row of blocks, counted in blocks.
    b.U16BE(0xFFDD).U16BE(4).U16BE(static_cast<std::uint32_t>(columns));
    // The scan header: length 12 is 2 + 1 + 3 x 2 + 3; each component uses DC and AC table 0, and
    // the scan runs over coefficients 0 to 63.
    b.U16BE(0xFFDA).U16BE(12).U8(3);
    for (int c = 1; c <= 3; ++c)
        b.U8(c).U8(0x00);
    b.U8(0).U8(63).U8(0);
    EntropyWriter out;
    // The category is the bit count of the difference's size, and it picks the code; lengths of 0
    // mark categories never sent. A difference of -416 is category 9, code 101, then -416 + 512 -
    // 1 = 95 in nine bits.
    const auto dc = [&](int difference) {
        static constexpr std::uint32_t codes[] = {0b0, 0, 0, 0, 0, 0, 0, 0, 0b100, 0b101, 0b110, 0b1110};
        static constexpr int lengths[] = {1, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 4};
        int category = 0;
        // A difference of 0 stays in category 0 and sends no extra bits.
        while ((std::abs(difference) >> category) != 0)
            ++category;
        out.Bits(codes[category], lengths[category]);
        // A negative difference is sent as its ones' complement in as many bits.
        out.Bits(static_cast<std::uint32_t>(difference < 0 ? difference + (1 << category) - 1 : difference), category);
        out.Bits(0, 1); // end of block
    };
    for (int row = 0; row < rows; ++row) {
        // Restarts clear the decoder's DC predictors, so each row's differences start from 0 as
        // well.
        int previous[3] = {0, 0, 0};
        for (int column = 0; column < columns; ++column) {
            // With split 12, the block at column 1 (x = 8) is red and column 2 (x = 16) is blue.
            const int* colour = column * 8 < split ? red : blue;
            for (int c = 0; c < 3; ++c) {
                dc(colour[c] - previous[c]);
                previous[c] = colour[c];
            }
        }
        // The row's bits are padded to a whole byte before the restart marker; the markers cycle
        // through eight values, and the last row gets none because end of image follows.
        out.Align();
        if (row + 1 < rows)
            out.Marker(static_cast<std::uint8_t>(0xD0 + row % 8));
    }
    return b.Append(out.Data()).U16BE(0xFFD9).Data();
}

// Only the signature and IHDR, an 8-bit RGB header whose CRC covers type and data, with no pixel
// data or end chunk.
std::string Png(std::uint32_t width, std::uint32_t height)
{
    const std::string ihdr = Bytes().Text("IHDR").U32BE(width).U32BE(height).U8(8).U8(2).Zeros(3).Data();
    return Bytes().Text("\x89PNG\r\n\x1A\n").U32BE(13).Append(ihdr).U32BE(Crc32(ihdr)).Data();
}

// Headers around scans that each carry one data byte, with no quantization or Huffman tables; the
// frame marker is the caller's, the first component is sampled two by two, and the scans name
// components 1, 2 and 3 in turn.
std::string JpegHeaders(std::uint16_t width, std::uint16_t height, std::uint8_t frameMarker, int scans)
{
    Bytes b;
    b.U16BE(0xFFD8).U16BE(0xFFE0).U16BE(16).Text(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    b.U8(0xFF).U8(frameMarker).U16BE(17).U8(8).U16BE(height).U16BE(width).U8(3);
    b.U8(1).U8(0x22).U8(0).U8(2).U8(0x11).U8(1).U8(3).U8(0x11).U8(1);
    for (int i = 0; i < scans; ++i)
        b.U16BE(0xFFDA).U16BE(8).U8(1).U8(1 + i % 3).U8(0).U8(0).U8(0).U8(0).U8(0x55); // and one byte of data
    return b.U16BE(0xFFD9).Data();
}

// The segment length counts its own two bytes, the six-byte Exif header and the TIFF: a 100-byte
// TIFF gives 108.
std::string ExifSegment(const std::string& tiff)
{
    return Bytes().U16BE(0xFFE1).U16BE(static_cast<std::uint32_t>(2 + 6 + tiff.size())).Text(std::string_view("Exif\0\0", 6))
        .Append(tiff).Data();
}

// Two chained directories: the first holds the orientation, the second has two long entries of
// value zero.
std::string ExifTiff(bool bigEndian, std::uint16_t orientation)
{
    return TiffWriter(bigEndian)
        .Directory({{274, 3, {orientation}}, {296, 3, {2}}})
        .Directory({{259, 3, {6}}, {513, 4, {0}}, {514, 4, {0}}})
        .Bytes();
}

std::string WithSegment(const std::string& jpeg, const std::string& segment)
{
    // Puts the segment right after the first two bytes, the start-of-image marker.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// A GIF without colour tables whose one image has a minimum code size of 2 and only an empty
// sub-block, so it declares a size and place but holds no pixels.
std::string Gif(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t left, std::uint16_t top,
                std::uint16_t width, std::uint16_t height)
{
    return Bytes()
        .Text("GIF89a").U16(screenWidth).U16(screenHeight).U8(0).U8(0).U8(0)
        .U8(0x21).U8(0xF9).U8(4).U32(0).U8(0) // a graphic control extension
        .U8(0x2C).U16(left).U16(top).U16(width).U16(height).U8(0).U8(2).U8(0)
        .U8(0x3B)
        .Data();
}

// The screen flags 0x81 mean a global table of 2^(1 + 1) = 4 colours, the twelve bytes after them;
// with minimum code size 2 the clear code is 4 and the end code 5. Each frame has a delay of 10,
// and tinyData gives each frame one byte holding only a clear code.
std::string AnimatedGif(int frames, std::uint16_t width, std::uint16_t height, bool tinyData)
{
    constexpr std::uint32_t clear = 4, end = 5;
    Bytes b;
    b.Text("GIF89a").U16(width).U16(height).U8(0x81).U8(0).U8(0);
    b.U8(255).U8(0).U8(0).U8(0).U8(255).U8(0).U8(0).U8(0).U8(255).U8(255).U8(255).U8(255); // four colours
    b.U8(0x21).U8(0xFF).U8(11).Text("NETSCAPE2.0").U8(3).U8(1).U16(0).U8(0);
    for (int frame = 0; frame < frames; ++frame) {
        b.U8(0x21).U8(0xF9).U8(4).U8(0).U16(10).U8(0).U8(0);
        b.U8(0x2C).U16(0).U16(0).U16(width).U16(height).U8(0).U8(2);
        if (tinyData) {
            b.U8(1).U8(clear).U8(0);
            continue;
        }
        // A clear code before every second pixel keeps every code at 3 bits.
        CodePacker codes;
        // Counted in 64 bits so that width times height cannot overflow.
        const std::uint64_t pixels = std::uint64_t{width} * height;
        for (std::uint64_t i = 0; i < pixels; ++i) {
            if (i % 2 == 0)
                codes.Code(clear, 3);
            codes.Code(static_cast<std::uint32_t>(frame % 4), 3);
        }
        codes.Code(end, 3);
        b.Append(codes.SubBlocks());
    }
    return b.U8(0x3B).Data();
}

std::string BmpInfo(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t coloursUsed)
{
    // The colour table the header asks for (no more than 256 entries written), then a row's start.
    const std::uint32_t colours = coloursUsed != 0 ? coloursUsed : bitCount <= 8 ? 1u << bitCount : 0;
    // The header may ask for more colours than are written: past 256 the table is cut, while
    // coloursUsed is still written as given. With 8 bits and coloursUsed 0, the table is 1024
    // bytes, pixels start at 54 + 1024 = 1078, and the file is 1082.
    const std::uint32_t table = 4 * std::min<std::uint32_t>(colours, 256);
    return Bytes().Text("BM").U32(54 + table + 4).U32(0).U32(54 + table)
        .U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1).U16(bitCount)
        .Zeros(16).U32(coloursUsed).U32(0).Zeros(table + 4)
        .Data();
}

std::string BmpCore(std::uint16_t width, std::uint16_t height)
{
    // The 14-byte file header and a 12-byte core header, so pixels start at 26; three zero bytes
    // follow, one 24-bit pixel, for 29 bytes in all.
    return Bytes().Text("BM").U32(29).U32(0).U32(26).U32(12).U16(width).U16(height).U16(1).U16(24).Zeros(3).Data();
}

TiffWriter::TiffWriter(bool bigEndian) : bigEndian_(bigEndian), bytes_(bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4))
{
    // Four zero bytes after the byte-order mark and 42 wait for the first directory's offset,
    // which Directory writes through link_.
    Add(0, 4);
}

// Overwrites bytes already in place and never grows the buffer; 0x0102 in two bytes is 01 02
// big-endian and 02 01 little-endian.
void TiffWriter::Put(std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes_[at + i] = static_cast<char>(value >> (8 * (bigEndian_ ? size - 1 - i : i)));
}

void TiffWriter::Add(std::uint32_t value, int size)
{
    bytes_.append(static_cast<std::size_t>(size), '\0');
    Put(bytes_.size() - size, value, size);
}

std::uint32_t TiffWriter::Data(const std::string& bytes)
{
    // Pads to an even offset before the data starts; Data("") only aligns and returns where the
    // next bytes will go.
    if (bytes_.size() % 2)
        bytes_ += '\0';
    const auto at = static_cast<std::uint32_t>(bytes_.size());
    bytes_ += bytes;
    return at;
}

TiffWriter& TiffWriter::Directory(const std::vector<TiffEntry>& entries)
{
    // Type 1 takes one byte, type 3 two, and any other type four.
    const auto sizeOf = [](const TiffEntry& e) { return e.Type == 1 ? 1 : e.Type == 3 ? 2 : 4; };
    std::vector<std::uint32_t> outside(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Values over four bytes go before the directory, with their offset in the entry: three
        // shorts of 8 take six bytes and go out, while one short stays in the entry.
        if (sizeOf(entries[i]) * entries[i].Values.size() <= 4)
            continue;
        outside[i] = Data("");
        for (std::uint32_t v : entries[i].Values)
            Add(v, sizeOf(entries[i]));
    }
    const std::uint32_t directory = Data("");
    Put(link_, directory, 4);
    Add(static_cast<std::uint32_t>(entries.size()), 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TiffEntry& e = entries[i];
        Add(e.Tag, 2);
        Add(e.Type, 2);
        Add(static_cast<std::uint32_t>(e.Values.size()), 4);
        // An outside offset is never 0, since the header fills the start, so 0 marks values kept
        // in the entry; an empty entry gets count 0 and offset 0.
        if (outside[i] != 0 || e.Values.empty()) {
            Add(outside[i], 4);
            continue;
        }
        const std::size_t start = bytes_.size();
        for (std::uint32_t v : e.Values)
            Add(v, sizeOf(e));
        // Values kept in the entry are left-justified and padded to four bytes: one short is
        // followed by two zero bytes.
        bytes_.append(4 - (bytes_.size() - start), '\0');
    }
    // This directory's next-directory field stays 0, ending the chain, until a later Directory
    // call patches it.
    link_ = bytes_.size();
    Add(0, 4);
    return *this;
}

// Every pixel is three bytes: red, 0x40, 0x20. Tiles cover the picture with whole tiles: 20 x 10
// at side 16 needs 2 tiles of 768 bytes each. Strips of rowsPerStrip rows end with a shorter one:
// 10 rows at 4 give 4, 4 and 2.
std::string RgbTiff(bool bigEndian, std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip,
                    std::uint32_t tileSide, std::uint8_t red)
{
    TiffWriter tiff(bigEndian);
    const auto pixels = [&](std::uint64_t count) {
        std::string out;
        for (std::uint64_t i = 0; i < count; ++i)
            out += std::string{static_cast<char>(red), '\x40', '\x20'};
        return out;
    };
    std::vector<std::uint32_t> offsets, counts;
    // These entries and those added by either branch stay in ascending tag order.
    std::vector<TiffEntry> entries{{256, 4, {width}}, {257, 4, {height}}, {258, 3, {8, 8, 8}}, {259, 3, {1}}, {262, 3, {2}}};
    if (tileSide != 0) {
        const std::uint32_t tiles = ((width + tileSide - 1) / tileSide) * ((height + tileSide - 1) / tileSide);
        for (std::uint32_t i = 0; i < tiles; ++i) {
            offsets.push_back(tiff.Data(pixels(std::uint64_t{tileSide} * tileSide)));
            counts.push_back(tileSide * tileSide * 3);
        }
        entries.insert(entries.end(), {{277, 3, {3}}, {284, 3, {1}}, {322, 4, {tileSide}}, {323, 4, {tileSide}},
                                       {324, 4, offsets}, {325, 4, counts}});
    } else {
        for (std::uint32_t row = 0; row < height; row += rowsPerStrip) {
            const std::uint32_t rows = std::min(rowsPerStrip, height - row);
            offsets.push_back(tiff.Data(pixels(std::uint64_t{rows} * width)));
            counts.push_back(rows * width * 3);
        }
        entries.insert(entries.end(), {{273, 4, offsets}, {277, 3, {3}}, {278, 4, {rowsPerStrip}}, {279, 4, counts},
                                       {284, 3, {1}}});
    }
    tiff.Directory(entries);
    return tiff.Bytes();
}

std::string HugeTileTiff(bool bigEndian)
{
    TiffWriter tiff(bigEndian);
    // 768 bytes, the 16 x 16 picture's pixels, stand alone at the one tile offset, while the tile
    // entries declare 65536 by 65536; a tile of that size at three bytes a pixel would be
    // 12,884,901,888 bytes.
    const std::uint32_t pixels = tiff.Data(std::string(16 * 16 * 3, '\x7F'));
    return tiff
        .Directory({{256, 3, {16}}, {257, 3, {16}}, {258, 3, {8, 8, 8}}, {259, 3, {1}}, {262, 3, {2}}, {277, 3, {3}},
                    {322, 4, {65536}}, {323, 4, {65536}}, {324, 4, {pixels}}, {325, 4, {16 * 16 * 3}}})
        .Bytes();
}

std::string Ico(std::uint8_t listedWidth, std::uint8_t listedHeight, const std::string& image)
{
    // One icon entry after the six-byte directory header, so the image starts at 6 + 16 = 22; the
    // listed width and height bytes need not match the image.
    return Bytes().U16(0).U16(1).U16(1)
        .U8(listedWidth).U8(listedHeight).U8(0).U8(0).U16(1).U16(32).U32(static_cast<std::uint32_t>(image.size())).U32(22)
        .Append(image)
        .Data();
}

std::string IconDib(std::int32_t width, std::int32_t doubledHeight)
{
    // A 40-byte header whose height holds the image and its mask, as icons store it, with no
    // pixels after it.
    return Bytes().U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(doubledHeight))
        .U16(1).U16(32).Zeros(24).Data();
}

std::string Emf(std::int32_t right, std::int32_t bottom, std::int32_t frameRight, std::int32_t frameBottom)
{
    // A header record alone, with bounds and frame from 0 to the given corners: 60 bytes of fields
    // and 48 zeros make the 108 that its size fields state, and it counts 1 record.
    return Bytes().U32(1).U32(108).U32(0).U32(0).U32(static_cast<std::uint32_t>(right)).U32(static_cast<std::uint32_t>(bottom))
        .U32(0).U32(0).U32(static_cast<std::uint32_t>(frameRight)).U32(static_cast<std::uint32_t>(frameBottom))
        .Text(" EMF").U32(0x10000).U32(108).U32(1).U16(1).U16(0).Zeros(48)
        .Data();
}

std::string Wmf(std::int16_t right, std::int16_t bottom, std::uint16_t unitsPerInch)
{
    // A 22-byte placeable header with bounds from 0 to right and bottom, then a metafile of 12
    // words: the 9-word header and a 3-word end record make 24 bytes.
    return Bytes().U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(static_cast<std::uint16_t>(right))
        .U16(static_cast<std::uint16_t>(bottom)).U16(unitsPerInch).U32(0).U16(0)
        .U16(1).U16(9).U16(0x300).U32(12).U16(0).U32(3).U16(0) // the metafile's own header
        .U32(3).U16(0)                                           // and its end record
        .Data();
}

// The bytes as a zlib stream of stored (uncompressed) blocks.
std::string StoredZlib(std::string_view bytes)
{
    Bytes z;
    // The zlib header, then stored blocks of at most 65535 bytes, only the last one marked final:
    // 70000 bytes become 65535 and then 4465.
    z.U8(0x78).U8(0x01);
    std::size_t at = 0;
    // Runs at least once, so empty input still gets a final block of length 0 and the checksum 1.
    do {
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, 0xFFFF);
        // A whole byte of 0 or 1 holds the three-bit block header and the padding that a stored
        // block needs; LEN and its complement NLEN follow, low byte first.
        z.U8(at + length == bytes.size() ? 1 : 0).U16(static_cast<std::uint32_t>(length)).U16(static_cast<std::uint32_t>(~length & 0xFFFF));
        z.Text(bytes.substr(at, length));
        at += length;
    } while (at < bytes.size());
    std::uint32_t a = 1, b = 0;
    // The Adler-32 checksum that zlib ends with; reducing every 5552 bytes keeps b under 2^32.
    for (std::size_t run = 0; run < bytes.size(); run += 5552) { // sums that cannot overflow before the modulo
        for (unsigned char c : bytes.substr(run, 5552)) {
            a += c;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    // b goes in the high half and a in the low, big-endian.
    return z.U32BE(b << 16 | a).Data();
}

namespace {

// Samples of 8 or 16 bits (the high byte first) of the given values.
std::string Samples(std::initializer_list<std::uint8_t> values, int depth)
{
    Bytes b;
    for (std::uint8_t v : values)
        depth == 16 ? b.U16BE(v * 257u) : b.U8(v);
    return b.Data();
}

} // namespace

std::string PngChunk(std::string_view type, const std::string& data)
{
    const std::string typed = std::string(type) + data;
    // The length counts the data alone, the CRC covers type and data; empty data, as in IEND,
    // gives length 0 and the CRC of the type.
    return Bytes().U32BE(static_cast<std::uint32_t>(data.size())).Append(typed).U32BE(Crc32(typed)).Data();
}

// One flat colour, baseline or progressive. Only the first block sends a DC difference; with no
// restarts, every later block's difference is 0. Grey 170 gives 336, category 9; the Y, Cb, Cr and
// C, M, Y, K values give categories 8 to 10.
std::string FlatJpeg(std::uint16_t width, std::uint16_t height, int components, bool progressive, int acScans)
{
    // The colour's components (grey; Y, Cb, Cr; C, M, Y, K), as DC coefficients with a quantizer
    // of 1: 8 x (value - 128); each of a category the DC table below holds.
    static constexpr int grey[] = {170}, ycc[] = {150, 90, 180}, cmyk[] = {40, 160, 200, 100};
    const int* values = components == 1 ? grey : components == 3 ? ycc : cmyk;
    Bytes b;
    b.U16BE(0xFFD8);
    // CMYK gets an Adobe segment in place of JFIF.
    if (components == 4)
        b.U16BE(0xFFEE).U16BE(14).Text("Adobe").U16BE(100).U16BE(0).U16BE(0).U8(0); // no colour transform
    else
        b.U16BE(0xFFE0).U16BE(16).Text(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    b.U16BE(0xFFDB).U16BE(67).U8(0).Text(std::string(64, '\1'));
    b.U16BE(progressive ? 0xFFC2 : 0xFFC0).U16BE(static_cast<std::uint32_t>(8 + 3 * components)).U8(8).U16BE(height)
        .U16BE(width).U8(static_cast<std::uint32_t>(components));
    for (int c = 1; c <= components; ++c)
        b.U8(static_cast<std::uint32_t>(c)).U8(0x11).U8(0);
    // DC: category 0 is "0"; 8, 9 and 10 are "100", "101", "110"; 11 is "1110". AC: only the end
    // of block, "0".
    b.U16BE(0xFFC4).U16BE(3 + 16 + 5).U8(0x00).U8(1).U8(0).U8(3).U8(1).Zeros(12).U8(0).U8(8).U8(9).U8(10).U8(11);
    if (!progressive)
        b.U16BE(0xFFC4).U16BE(3 + 16 + 1).U8(0x10).U8(1).Zeros(15).U8(0);
    else if (acScans > 0) // AC: only runs of 16384 empty blocks, "0" and 14 bits of 0
        b.U16BE(0xFFC4).U16BE(3 + 16 + 1).U8(0x10).U8(1).Zeros(15).U8(0xE0);
    b.U16BE(0xFFDA).U16BE(static_cast<std::uint32_t>(6 + 2 * components)).U8(static_cast<std::uint32_t>(components));
    for (int c = 1; c <= components; ++c)
        b.U8(static_cast<std::uint32_t>(c)).U8(0x00);
    // A progressive first scan covers only coefficient 0, so no end-of-block bit follows each
    // block.
    b.U8(0).U8(progressive ? 0 : 63).U8(0);
    EntropyWriter out;
    const std::uint64_t blocks = std::uint64_t{width / 8u} * (height / 8u);
    for (std::uint64_t block = 0; block < blocks; ++block) {
        for (int c = 0; c < components; ++c) {
            if (block == 0) {
                // The colour's DC difference once, in its category's bits (a negative one as
                // its ones' complement); every later block repeats it.
                const int dc = 8 * (values[c] - 128);
                int category = 0;
                while ((std::abs(dc) >> category) != 0)
                    ++category;
                static constexpr std::uint32_t codes[] = {0b100, 0b101, 0b110, 0b1110};
                // Indexed from category 8, since every colour here falls in categories 8 to 11.
                out.Bits(codes[category - 8], category == 11 ? 4 : 3);
                out.Bits(static_cast<std::uint32_t>(dc < 0 ? dc + (1 << category) - 1 : dc), category);
            } else {
                out.Bits(0, 1);
            }
            if (!progressive)
                out.Bits(0, 1); // end of block
        }
    }
    out.Align();
    b.Append(out.Data());
    // Each AC scan covers the first component's every block with end-of-band runs.
    const std::uint64_t firstBlocks = std::uint64_t{width / 8u} * (height / 8u);
    // Each AC scan covers coefficients 1 to 63 of component 1; 4096 x 4096 has 262144 blocks, so
    // 16 runs of 16384.
    for (int scan = 0; scan < acScans; ++scan) {
        b.U16BE(0xFFDA).U16BE(8).U8(1).U8(1).U8(0x00).U8(1).U8(63).U8(0);
        EntropyWriter runs;
        for (std::uint64_t run = 0; run < firstBlocks; run += 16384)
            runs.Bits(0, 15);
        runs.Align();
        b.Append(runs.Data());
    }
    return b.U16BE(0xFFD9).Data();
}

std::string FlatPng(std::uint32_t width, std::uint32_t height, int colourType, int depth, PngExtra extra)
{
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Below 8 bits every pixel is index or grey 1, a byte of them repeated.
    std::string pattern;
    if (depth < 8) {
        std::uint32_t byte = 0;
        // The value 1 in every depth-bit field of a byte: depth 2 gives 0x55, depth 4 0x11, depth
        // 1 0xFF.
        for (int bit = 0; bit < 8; bit += depth)
            byte = byte << depth | 1u;
        pattern = std::string(1, static_cast<char>(byte));
    } else {
        switch (colourType) {
        case 0: pattern = Samples({150}, depth); break;
        case 2: pattern = Samples({200, 120, 40}, depth); break;
        case 3: pattern = Samples({1}, depth); break;
        case 4: pattern = Samples({150, 180}, depth); break;
        default: pattern = Samples({200, 120, 40, 180}, depth); break;
        }
    }
    const bool interlaced = extra == PngExtra::Interlaced;
    std::string png = Bytes().Text("\x89PNG\r\n\x1A\n").Data();
    png += PngChunk("IHDR", Bytes().U32BE(width).U32BE(height).U8(static_cast<std::uint32_t>(depth))
                                .U8(static_cast<std::uint32_t>(colourType)).U8(0).U8(0).U8(interlaced ? 1 : 0).Data());
    if (colourType == 3) {
        Bytes palette;
        for (std::uint32_t i = 0; i < (1u << depth); ++i)
            palette.U8(i == 1 ? 200 : i).U8(i == 1 ? 120 : i).U8(i == 1 ? 40 : i);
        png += PngChunk("PLTE", palette.Data());
    }
    if (extra == PngExtra::Transparency)
        png += PngChunk("tRNS", std::string(colourType == 0 ? 2 : colourType == 2 ? 6 : 1, '\0'));
    // The passes of an interlaced picture: their first column and row and their steps; one pass
    // of every pixel otherwise.
    static constexpr std::uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static constexpr std::uint32_t whole[1][4] = {{0, 0, 1, 1}};
    std::string rows;
    using Passes = std::span<const std::uint32_t[4]>;
    for (const auto& [x, y, dx, dy] : interlaced ? Passes(adam7) : Passes(whole)) {
        // Comparing with x first keeps the subtraction from wrapping: a picture 3 wide has no
        // columns in the pass that starts at column 4.
        const std::uint64_t passWidth = width > x ? (width - x + dx - 1) / dx : 0;
        const std::uint64_t passHeight = height > y ? (height - y + dy - 1) / dy : 0;
        // A pass with no columns writes no rows at all, not even filter bytes.
        if (passWidth == 0)
            continue;
        std::string row(1, '\0'); // no filter
        // Each row is a filter byte of 0 and its bytes rounded up: 16 RGB pixels at depth 8 give
        // 48 + 1 = 49.
        const std::uint64_t rowBytes = (passWidth * channels * depth + 7) / 8;
        while (row.size() < rowBytes + 1)
            row += pattern;
        row.resize(rowBytes + 1);
        rows.reserve(rows.size() + row.size() * passHeight);
        for (std::uint64_t r = 0; r < passHeight; ++r)
            rows += row;
    }
    // All rows go into one IDAT as a stored zlib stream, then the empty end chunk.
    png += PngChunk("IDAT", StoredZlib(rows));
    return png + PngChunk("IEND", "");
}

} // namespace lumetta::test
