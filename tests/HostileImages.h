#pragma once
// Hostile picture files of every kind the Open dialog offers: offsets and lengths past the end
// (just past it and far past it), chains that loop, absurd sizes, tables and compressed data
// that do not fit what the header says, files cut short. Each must load as a picture or as the
// cannot-load picture, and none may crash a decoder or make it take memory past the decode bound.
// Needs no platform headers.
#include <cstddef>
#include <string>
#include <vector>

namespace lumetta::test {

struct NamedBytes {
    std::string Name;
    std::string Bytes;
};

// The hand-made files, each named after its kind and its fault ("bmp-pixels-at-2GiB.bmp"), and
// the small valid icons, metafiles and Exif photo they are made from, cut short.
std::vector<NamedBytes> HostileImages();

// PNGs, and an icon's, whose chunks that the pixels do not need would stall or swell the decode:
// hundreds of thousands of text, private or repeated chunks, and compressed text or a colour
// profile that inflates to 400 MiB. Each is a valid 16 x 16 picture and must load as one.
std::vector<NamedBytes> HostilePngChunks();

// A valid file cut short every `step` bytes and one and two bytes before its end, named
// "<stem>-cut-<length>.<extension>".
std::vector<NamedBytes> Truncations(const std::string& name, const std::string& bytes, std::size_t step);

} // namespace lumetta::test
