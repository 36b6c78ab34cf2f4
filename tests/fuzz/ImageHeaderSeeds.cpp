// Writes the fuzz target's seeds, one small picture of every kind the header reading knows,
// into the folder given as the only argument.
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ImageBytes.h"

using namespace lumetta::test;

// Builds one small picture of each kind in memory with the shared image-bytes helpers, then writes
// each as a binary file, named as listed, into the folder given. It returns 2 on a wrong argument
// count, 1 at the first file that cannot be written, and 0 once all are written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    // Two directories chained in one file, so the seeds include a TIFF with more than one page.
    TiffWriter pages(true);
    pages.Directory({{254, 4, {1}}, {256, 3, {8}}, {257, 3, {6}}, {258, 3, {8}}, {277, 3, {1}}, {278, 4, {6}}})
        .Directory({{256, 4, {64}}, {257, 4, {48}}, {258, 3, {8, 8, 8}}, {277, 3, {3}}, {278, 4, {16}}});
    TiffWriter oriented(false);
    oriented.Directory({{256, 3, {8}}, {257, 3, {6}}, {258, 3, {8}}, {274, 3, {6}}, {277, 3, {1}}, {278, 4, {6}}});
    // The text chunk values hold a NUL byte, so they are built with an explicit length; a plain
    // literal would end at the NUL.
    const std::vector<std::pair<std::string, std::string>> seeds{
        {"baseline.jpg", JpegHeaders(64, 48, 0xC0, 1)},
        {"progressive.jpg", JpegHeaders(64, 48, 0xC2, 6)},
        {"exif.jpg", WithSegment(JpegHeaders(64, 48, 0xC0, 1), ExifSegment(ExifTiff(false, 6)))},
        {"exif-mm.jpg", WithSegment(JpegHeaders(64, 48, 0xC2, 2), ExifSegment(ExifTiff(true, 8)))},
        {"rgb.png", Png(64, 48)},
        {"animated.gif", AnimatedGif(3, 4, 4)},
        {"placed.gif", Gif(16, 16, 2, 3, 8, 8)},
        {"info.bmp", BmpInfo(64, -48, 8, 256)},
        {"core.bmp", BmpCore(64, 48)},
        {"strips.tif", RgbTiff(false, 8, 6, 4)},
        {"tiles.tif", RgbTiff(true, 20, 18, 0, 16)},
        {"pages.tif", pages.Bytes()},
        {"oriented.tif", oriented.Bytes()},
        {"png.ico", Ico(0, 0, Png(256, 256))},
        {"text.png", Png(64, 48) + PngChunk("tEXt", std::string("Title\0t", 7)) + PngChunk("IEND", "")},
        {"text-png.ico", Ico(0, 0, FlatPng(8, 6, 3, 4) + PngChunk("zTXt", std::string("k\0\0", 3)))},
        {"dib.ico", Ico(16, 16, IconDib(16, 32))},
        {"bounds.emf", Emf(99, 49, 2540, 1270)},
        {"placeable.wmf", Wmf(1440, 720, 1440)},
    };
    for (const auto& [name, bytes] : seeds) {
        // Binary mode keeps every byte as built; text mode on Windows would expand each newline
        // byte.
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out << bytes;
        // This one check covers both a failed open and a failed write, and stops at that file,
        // leaving the seeds already written in place.
        if (!out) {
            std::cerr << "cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
