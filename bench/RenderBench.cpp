// Times the renderer on the path the editor's live preview runs on every slider change, and a
// stored set rendered end to end, with the shipped default frame design ("frame2.ini" of the
// frame folder given) and a 6000 x 4000 (24 megapixel) photo.jpg that it makes in the work folder.
// Prints one "name milliseconds" line per measurement (the median of the runs), and a line
// "geometry IMAGE X Y W H CW CH" that lets a script run the same pipeline elsewhere. Last, the
// photo's load as a PNG, bare and with text chunks that its decoder is not given.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "shared/GlobalConsts.h"
#include "shared/GlobalFramedPhoto.h"
#include "shared/GlobalGraphics.h"
#include "shared/GlobalPhotoSet.h"
#include "shared/GlobalRegistryAccess.h"
#include "ui/Bitmap.h"
#include "ui/GdiPlus.h"

#include "BenchSupport.h"
#include "ImageBytes.h"

using namespace lumetta;
using namespace lumetta::bench;

namespace {

TFramedEffects TypicalEffects(const std::string& photoPath, bool allEffects)
{
    TFramedEffects fx;
    fx.PhotoFile = photoPath;
    fx.RotationAngle = 5;
    fx.PhotoNotes = "Summer by the lake";
    fx.NotesPos = 7;
    fx.FontColor = 0x00FFFFFF;
    if (allEffects) {
        fx.Brightness = 50;
        fx.Contrast = 50;
        fx.Saturation = 50;
        fx.Sepia = fx.Emboss = fx.ColorNoise = true;
    }
    return fx;
}

// Where a preview's time goes: the clip cut and scaled, and the effects on it.
void ReportScalingStages(const TPaddedPhoto& padded, const TFramedGeometry& g, const TPhotoClipRect& clip, int runs)
{
    Report("  crop and scale", MedianMs(runs, [&] {
               CropScalePhoto(padded, static_cast<int>(g.PartWidth), static_cast<int>(g.PartHeight), clip.X, clip.Y,
                              clip.W, clip.H);
           }));
    // A stored clip far outside the canvas (any stored record is input) costs what an ordinary one does.
    for (const auto& [name, width] : {std::pair{"  crop and scale, a clip 4 canvases wide", 4.0},
                                      std::pair{"  crop and scale, a clip 50 canvases wide", 50.0}})
        Report(name, MedianMs(runs, [&, width = width] {
                   CropScalePhoto(padded, static_cast<int>(g.PartWidth), static_cast<int>(g.PartHeight), 0, 0, width,
                                  width);
               }));
    const auto part = CropScalePhoto(padded, static_cast<int>(g.PartWidth), static_cast<int>(g.PartHeight), clip.X,
                                     clip.Y, clip.W, clip.H);
    Report("  six effects", MedianMs(runs, [&] {
               ApplyBrightness(*part, 50);
               ApplyContrast(*part, 50);
               ApplySaturation(*part, 50);
               ApplySepia(*part, 18);
               ApplyEmboss(*part);
               ApplyColorNoise(*part, 30);
           }));
}

// The rest of the path: the same render from a photo already at the photo area's size, then its
// drawing steps on their own.
void ReportDrawingStages(const TPhotoFrame& frame, Gdiplus::Bitmap& frameImage, const TFramedGeometry& g,
                         const TFramedEffects& plain, int runs)
{
    Gdiplus::Bitmap smallImage(static_cast<INT>(g.PartWidth), static_cast<INT>(g.PartHeight), PixelFormat24bppRGB);
    const TPaddedPhoto small(ui::GpBitmapPtr(smallImage.Clone(0, 0, static_cast<INT>(g.PartWidth),
                                                              static_cast<INT>(g.PartHeight), PixelFormat24bppRGB)));
    Report("  all but crop and scale",
           MedianMs(runs, [&] { ComposeFramedPhoto(small, TPhotoClipRect{}, frame, plain); }));
    TFramedEffects upright = plain;
    upright.RotationAngle = 0;
    Report("  same at rotation 0",
           MedianMs(runs, [&] { ComposeFramedPhoto(small, TPhotoClipRect{}, frame, upright); }));
    TFramedEffects silent = upright;
    silent.PhotoNotes.clear();
    Report("  same without a note",
           MedianMs(runs, [&] { ComposeFramedPhoto(small, TPhotoClipRect{}, frame, silent); }));
    const auto cw = static_cast<INT>(g.CanvasWidth), ch = static_cast<INT>(g.CanvasHeight);
    Gdiplus::Bitmap canvas(cw, ch, PixelFormat32bppARGB);
    Report("  photo and frame drawn", MedianMs(runs, [&] {
               Gdiplus::Graphics c(&canvas);
               c.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
               c.DrawImage(&smallImage, Gdiplus::RectF(static_cast<Gdiplus::REAL>(g.PhotoX),
                                                       static_cast<Gdiplus::REAL>(g.PhotoY),
                                                       static_cast<Gdiplus::REAL>(g.PhotoW),
                                                       static_cast<Gdiplus::REAL>(g.PhotoH)));
               c.DrawImage(&frameImage, Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(cw),
                                                       static_cast<Gdiplus::REAL>(ch)));
           }));
    Report("  turned into the square", MedianMs(runs, [&] {
               const auto side = static_cast<INT>(g.Side);
               const auto centre = static_cast<Gdiplus::REAL>(side / 2);
               Gdiplus::Bitmap out(side, side, PixelFormat32bppARGB);
               Gdiplus::Graphics o(&out);
               o.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
               Gdiplus::Matrix m;
               m.Translate(centre, centre);
               m.Rotate(5);
               m.Translate(-centre, -centre);
               o.SetTransform(&m);
               o.DrawImage(&canvas, static_cast<INT>(g.CanvasLeft), static_cast<INT>(g.CanvasTop), cw, ch);
           }));
    const std::wstring frameImagePath = ui::WideFromAnsi(FramesetDir + frame.Filename);
    Report("  frame image decode", MedianMs(runs, [&] {
               Gdiplus::Bitmap image(frameImagePath.c_str(), FALSE);
               image.GetWidth();
           }));
}

// The photo as a PNG, bare and with 200,000 text chunks after its header, which its decoder is
// not given: what leaving them out costs beside the decode.
void ReportPngWithText(const std::string& photoPath, const std::string& workFolder, int runs)
{
    const std::string bare = workFolder + "photo.png", noted = workFolder + "photo-text.png";
    Gdiplus::Bitmap photo(ui::WideFromAnsi(photoPath).c_str(), FALSE);
    Save(photo, bare, L"image/png");
    std::ifstream in(bare, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t afterHeader = 33;
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += test::PngChunk("tEXt", "Comment" + std::string(1, '\0') + std::to_string(i));
    std::ofstream(noted, std::ios::binary) << bytes.substr(0, afterHeader) << text << bytes.substr(afterHeader);
    const int some = std::max(1, runs / 3);
    Report("decode+pad, PNG", MedianMs(some, [&] { LoadPaddedPhoto(bare, false); }));
    Report("decode+pad, PNG with 200,000 text chunks", MedianMs(some, [&] { LoadPaddedPhoto(noted, false); }));
}

// A stored set, end to end: registry, decode, pad, render.
void ReportStoredSet(const std::string& photoPath, const TPhotoClipRect& clip, const TFramedEffects& plain, int runs)
{
    const std::string id = "{LUMETTA-RENDER-BENCH}";
    const std::string key = PhotoSetKey(id);
    WriteRegString(HKEY_CURRENT_USER, key, PhotoSetValue::PhotoFile, photoPath, REG_SZ, true);
    WriteRegString(HKEY_CURRENT_USER, key, PhotoSetValue::Frame, DefaultFrameName, REG_SZ, true);
    WriteRegNumber(HKEY_CURRENT_USER, key, PhotoSetValue::ClipX, clip.X);
    WriteRegNumber(HKEY_CURRENT_USER, key, PhotoSetValue::ClipY, clip.Y);
    WriteRegNumber(HKEY_CURRENT_USER, key, PhotoSetValue::ClipW, clip.W);
    WriteRegNumber(HKEY_CURRENT_USER, key, PhotoSetValue::ClipH, clip.H);
    WriteRegInteger(HKEY_CURRENT_USER, key, PhotoSetValue::RotationAngle, plain.RotationAngle);
    WriteRegString(HKEY_CURRENT_USER, key, PhotoSetValue::PhotoNotes, plain.PhotoNotes, REG_SZ, true);
    WriteRegInteger(HKEY_CURRENT_USER, key, PhotoSetValue::NotesPos, plain.NotesPos);
    WriteRegInteger(HKEY_CURRENT_USER, key, PhotoSetValue::FontColor, static_cast<std::int32_t>(plain.FontColor));
    Report("RenderPhotoSet, end to end", MedianMs(std::max(1, runs / 3), [&] { RenderPhotoSet(id); }));
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const BenchSetup setup = StartBench(argc, argv, "RenderBench", 15);
    const std::string& photoPath = setup.PhotoPath;
    const int runs = setup.Runs;
    const TPhotoFrame& frame = setup.Frame;
    Gdiplus::Bitmap& frameImage = *setup.FrameImage;
    const TFramedGeometry g = FramedGeometry(frameImage.GetWidth(), frameImage.GetHeight(), frame.ImageHold, 1.0);
    std::printf("geometry %s %d %d %lld %lld %lld %lld\n", frame.Filename.c_str(), frame.ImageHold.Left,
                frame.ImageHold.Top, static_cast<long long>(g.PartWidth), static_cast<long long>(g.PartHeight),
                static_cast<long long>(g.CanvasWidth), static_cast<long long>(g.CanvasHeight));
    Report("decode+pad (LoadPaddedPhoto)", MedianMs(std::max(1, runs / 3), [&] { LoadPaddedPhoto(photoPath, false); }));
    const std::unique_ptr<TPaddedPhoto> padded = LoadPaddedPhoto(photoPath, false);
    if (LastPhotoStatus != Gdiplus::Ok) {
        std::fprintf(stderr, "the photo did not load\n");
        return 1;
    }

    const TPhotoClipRect clip{0.1, 0.1, 0.8, 0.8};
    const TFramedEffects plain = TypicalEffects(photoPath, false);
    const TFramedEffects all = TypicalEffects(photoPath, true);
    Report("preview, no effects", MedianMs(runs, [&] { ComposeFramedPhoto(*padded, clip, frame, plain); }));
    Report("preview, all effects", MedianMs(runs, [&] { ComposeFramedPhoto(*padded, clip, frame, all); }));

    ReportScalingStages(*padded, g, clip, runs);
    ReportDrawingStages(frame, frameImage, g, plain, runs);
    ReportStoredSet(photoPath, clip, plain, runs);
    ReportPngWithText(photoPath, photoPath.substr(0, photoPath.find_last_of('\\') + 1), runs);
    return 0;
}
