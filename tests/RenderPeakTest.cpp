// What a render of the agent's start really holds at its peak, against what its pool counts for
// it: photos of every kind and depth that the platform decodes into different buffers, each
// rendered in a fresh process of its own.
#include "agent/AgentRenderPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ImageBytes.h"
#include "ProcessTestSupport.h"
#include "TestSupport.h"
#include "shared/GlobalPhotoSet.h"
#include "ui/Handles.h"

using namespace lumetta;
using namespace lumetta::test;

namespace {

// Large enough that the pixels, not the fixed overhead, make most of each peak.
constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;

struct MeasuredRender {
    int Status = -1; // the photo's load
    std::uint64_t Peak = 0;
};

class RenderPeaks : public ::testing::Test {
protected:
    // The model is never below the measured peak, and above it by no more than its fixed overhead.
    void ExpectWithinModel(const std::string& name, const std::string& bytes)
    {
        folder_.Write(name, bytes);
        Check(name);
    }

    // A flat picture of the pixel format as the platform's encoder of the type writes it.
    void ExpectWithinModel(const std::string& name, Gdiplus::PixelFormat format, const wchar_t* mime)
    {
        Gdiplus::Bitmap picture(PhotoWidth, PhotoHeight, format);
        const std::optional<CLSID> encoder = ui::FindImageEncoder(mime);
        ASSERT_TRUE(encoder) << name;
        ASSERT_EQ(picture.Save(ui::WideFromAnsi(folder_.Dir() + name).c_str(), &*encoder, nullptr), Gdiplus::Ok) << name;
        Check(name);
    }

private:
    void Check(const std::string& name)
    {
        TPhotoSetSettings set;
        set.Effects.PhotoFile = folder_.Dir() + name;
        const std::uint64_t modelled = PhotoSetRenderPeak(set);
        const MeasuredRender measured = Render(set.Effects.PhotoFile);
        const auto mib = [](std::uint64_t bytes) { return std::to_string(bytes / MiB) + " MiB"; };
        const std::string figures = name + ": " + mib(measured.Peak) + " measured, " + mib(modelled) + " modelled";
        EXPECT_EQ(measured.Status, Gdiplus::Ok) << figures;
        EXPECT_LE(measured.Peak, modelled) << figures;
        EXPECT_GE(measured.Peak + RenderOverheadBytes, modelled) << figures;
        std::filesystem::remove(folder_.Path() / name);
    }

    MeasuredRender Render(const std::string& photo) const
    {
        const std::string exe = BuildFile(RENDER_PEAK_EXE).string();
        const std::string frameset = BuildFile(LUMETTA_DIST_DIR "Frameset").string();
        const std::string result = folder_.Dir() + "peak.txt";
        DeleteFileA(result.c_str()); // the last photo's
        std::string commandLine = "\"" + exe + "\" \"" + frameset + "\" \"" + photo + "\" \"" + result + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return {};
        const ui::KernelHandle process(info.hProcess), thread(info.hThread);
        if (WaitForSingleObject(process.Get(), 30000) != WAIT_OBJECT_0) {
            TerminateProcess(process.Get(), 1);
            WaitForSingleObject(process.Get(), INFINITE);
            return {};
        }
        MeasuredRender measured;
        std::ifstream in(result);
        for (std::string key; in >> key;)
            key == "status" ? in >> measured.Status : in >> measured.Peak;
        return measured;
    }

    TempFolder folder_;
};

TEST_F(RenderPeaks, JpegOfEveryKind)
{
    ExpectWithinModel("baseline.jpg", PixelFormat24bppRGB, L"image/jpeg"); // read in place
    ExpectWithinModel("progressive.jpg", FlatJpeg(PhotoWidth, PhotoHeight, 3, true));
    ExpectWithinModel("cmyk.jpg", FlatJpeg(PhotoWidth, PhotoHeight, 4, false));
    ExpectWithinModel("grey.jpg", FlatJpeg(PhotoWidth, PhotoHeight, 1, false));
}

TEST_F(RenderPeaks, PngOfEveryDepth)
{
    ExpectWithinModel("rgb.png", FlatPng(PhotoWidth, PhotoHeight, 2, 8)); // read in place
    ExpectWithinModel("rgba.png", FlatPng(PhotoWidth, PhotoHeight, 6, 8));
    ExpectWithinModel("rgb48.png", FlatPng(PhotoWidth, PhotoHeight, 2, 16));
    ExpectWithinModel("rgba64.png", FlatPng(PhotoWidth, PhotoHeight, 6, 16));
    ExpectWithinModel("grey.png", FlatPng(PhotoWidth, PhotoHeight, 0, 8));
    ExpectWithinModel("grey-alpha.png", FlatPng(PhotoWidth, PhotoHeight, 4, 8));
    ExpectWithinModel("palette.png", FlatPng(PhotoWidth, PhotoHeight, 3, 8));
    ExpectWithinModel("palette-4-bit.png", FlatPng(PhotoWidth, PhotoHeight, 3, 4));
    // A transparency chunk widens each to 32-bit colour with alpha.
    ExpectWithinModel("rgb-transparency.png", FlatPng(PhotoWidth, PhotoHeight, 2, 8, PngExtra::Transparency));
    ExpectWithinModel("grey-16-bit-transparency.png", FlatPng(PhotoWidth, PhotoHeight, 0, 16, PngExtra::Transparency));
    ExpectWithinModel("palette-transparency.png", FlatPng(PhotoWidth, PhotoHeight, 3, 8, PngExtra::Transparency));
}

TEST_F(RenderPeaks, BmpAndGif)
{
    ExpectWithinModel("rgb.bmp", PixelFormat24bppRGB, L"image/bmp"); // read in place
    ExpectWithinModel("rgb-32-bit.bmp", PixelFormat32bppRGB, L"image/bmp");
    ExpectWithinModel("rgb-16-bit.bmp", PixelFormat16bppRGB555, L"image/bmp");
    ExpectWithinModel("palette.bmp", PixelFormat8bppIndexed, L"image/bmp");
    ExpectWithinModel("photo.gif", AnimatedGif(1, PhotoWidth, PhotoHeight));
    ExpectWithinModel("animation.gif", AnimatedGif(3, PhotoWidth / 2, PhotoHeight / 2));
}

TEST_F(RenderPeaks, TiffOfEveryLayout)
{
    ExpectWithinModel("rows.tif", RgbTiff(false, PhotoWidth, PhotoHeight, 16)); // read in place
    ExpectWithinModel("large-strips.tif", RgbTiff(true, PhotoWidth, PhotoHeight, 1000));
    ExpectWithinModel("one-strip.tif", PixelFormat24bppRGB, L"image/tiff");
    ExpectWithinModel("rgba.tif", PixelFormat32bppARGB, L"image/tiff");
    ExpectWithinModel("palette.tif", PixelFormat8bppIndexed, L"image/tiff");
}

} // namespace
