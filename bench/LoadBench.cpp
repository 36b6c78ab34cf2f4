// One picture file loaded in a fresh process, for bench/load-bench: through the programs' own
// loading, or as the platform's bare decode of the same file (the yardstick).
//   LoadBench make FOLDER   writes the bench's files
//   LoadBench load FILE     LoadPaddedPhoto: "load MS PEAK_MIB STATUS"
//   LoadBench bare FILE     GdipCreateBitmapFromFile and every pixel read: "bare MS PEAK_MIB STATUS"
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "ImageBytes.h"
#include "shared/GlobalGraphics.h"

using namespace lumetta;

namespace {

unsigned long long PeakMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage) >> 20;
}

// A 4-bit run-length bitmap of width x height whose few runs leave the rest to the decoder.
std::string RunLengthBitmap(std::int32_t width, std::int32_t height)
{
    test::Bytes runs;
    for (int row = 0; row < 64; ++row)
        runs.U8(static_cast<std::uint32_t>(width)).U8(0x12).U8(0).U8(0);
    runs.U8(0).U8(1);
    test::Bytes palette;
    for (std::uint32_t i = 0; i < 16; ++i)
        palette.U8(i * 16).U8(i * 16).U8(i * 16).U8(0);
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.Size());
    return test::Bytes()
        .Text("BM").U32(offset + static_cast<std::uint32_t>(runs.Size())).U32(0).U32(offset)
        .U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1).U16(4).U32(2)
        .U32(static_cast<std::uint32_t>(runs.Size())).U32(2835).U32(2835).U32(16).U32(0)
        .Append(palette.Data()).Append(runs.Data()).Data();
}

void Make(const std::string& folder)
{
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder + name, std::ios::binary) << bytes;
    };
    // Progressive scans, each a pass over the whole picture: within the bound and just past it.
    write("progressive-4096-1-scan.jpg", test::FlatJpeg(4096, 4096, 1, true));
    write("progressive-4096-128-scans.jpg", test::FlatJpeg(4096, 4096, 1, true, 127));
    write("progressive-4096-129-scans.jpg", test::FlatJpeg(4096, 4096, 1, true, 128));
    write("progressive-16384-1-scan.jpg", test::FlatJpeg(16384, 16384, 1, true));
    write("progressive-16384-8-scans.jpg", test::FlatJpeg(16384, 16384, 1, true, 7));
    write("progressive-16384-256-scans.jpg", test::FlatJpeg(16384, 16384, 1, true, 255));
    // Run lengths decoded to 32-bit colour.
    write("rle4-24x8257552.bmp", RunLengthBitmap(24, 8257552));
}

int Load(const std::string& file)
{
    const double start = bench::NowMs();
    const auto photo = LoadPaddedPhoto(file, false);
    std::printf("load %.0f %llu %d\n", bench::NowMs() - start, PeakMiB(), static_cast<int>(LastPhotoStatus));
    return 0;
}

int Bare(const std::string& file)
{
    const double start = bench::NowMs();
    Gdiplus::GpBitmap* bitmap = nullptr;
    Gdiplus::Status status =
        Gdiplus::DllExports::GdipCreateBitmapFromFile(ui::WideFromAnsi(file).c_str(), &bitmap);
    if (status == Gdiplus::Ok) {
        UINT width = 0, height = 0;
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
        const Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        Gdiplus::BitmapData data{};
        status = Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead,
                                                         PixelFormat24bppRGB, &data);
        if (status == Gdiplus::Ok)
            Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    std::printf("bare %.0f %llu %d\n", bench::NowMs() - start, PeakMiB(), static_cast<int>(status));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: LoadBench make FOLDER | load FILE | bare FILE\n");
        return 2;
    }
    const std::string verb = argv[1];
    if (verb == "make") {
        Make(std::string(argv[2]) + "\\");
        return 0;
    }
    return verb == "load" ? Load(argv[2]) : Bare(argv[2]);
}
