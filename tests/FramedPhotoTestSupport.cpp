/*
 * Test helpers that build pictures and frame files and read pixels back. PixelGrid copies a bitmap
 * into its own 32-bit ARGB buffer. MakePicture and MakePhoto paint pictures, which AsCanvas wraps
 * as a TPaddedPhoto. WriteFrame saves a PNG beside a CRLF, INI-style text describing its
 * orientation and two hold rectangles. FramesetDirOverride changes the global FramesetDir only for
 * its own lifetime.
 */
#include "FramedPhotoTestSupport.h"

#include <stdexcept>

#include "ImageSupport.h"
#include "shared/GlobalConsts.h"

namespace lumetta::test {

PixelGrid::PixelGrid(Gdiplus::Bitmap& bitmap)
    : width_(static_cast<int>(bitmap.GetWidth())), height_(static_cast<int>(bitmap.GetHeight()))
{
    // The buffer must be sized before LockBits, which writes straight into it through Scan0.
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    Gdiplus::Rect all(0, 0, width_, height_);
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width_);
    data.Height = static_cast<UINT>(height_);
    data.Stride = width_ * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels_.data();
    // With ImageLockModeUserInputBuf the platform converts the pixels into our buffer at a stride
    // of width x 4, so a 3 x 2 bitmap fills 6 ARGB values row by row.
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                        &data) != Gdiplus::Ok)
        throw std::runtime_error("cannot read the bitmap's pixels");
    // The copy stays in pixels_ after the unlock.
    bitmap.UnlockBits(&data);
}

ui::GpBitmapPtr MakePicture(int width, int height, Gdiplus::ARGB background, const std::vector<Patch>& fills)
{
    ui::GpBitmapPtr picture(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
    Gdiplus::Graphics g(picture.get());
    // Source copy makes a fill with partial alpha replace the pixels beneath it rather than blend;
    // later patches overwrite earlier ones.
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.Clear(Gdiplus::Color(background));
    for (const Patch& fill : fills) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(fill.Color)};
        g.FillRectangle(&brush, fill.X, fill.Y, fill.W, fill.H);
    }
    return picture;
}

std::unique_ptr<TPaddedPhoto> AsCanvas(ui::GpBitmapPtr picture)
{
    return std::make_unique<TPaddedPhoto>(std::move(picture));
}

std::unique_ptr<TPaddedPhoto> MakePhoto(int width, int height, Gdiplus::ARGB color)
{
    return AsCanvas(MakeImage(width, height, [color](Gdiplus::Graphics& g) { g.Clear(Gdiplus::Color(color)); }));
}

void SavePng(Gdiplus::Bitmap& bitmap, const std::string& path)
{
    const auto png = ui::FindImageEncoder(L"image/png");
    if (!png || bitmap.Save(ui::WideFromAnsi(path).c_str(), &*png, nullptr) != Gdiplus::Ok)
        throw std::runtime_error("cannot save " + path);
}

void WriteFrame(const TempFolder& folder, const std::string& name, Gdiplus::Bitmap& image, const THoldRect& imageHold,
                const THoldRect& textHold, bool landscape)
{
    SavePng(image, folder.Dir() + name + ".png");
    const auto hold = [](const char* section, const THoldRect& r) {
        std::string text = "[";
        text.append(section).append("]\r\nLeft=").append(std::to_string(r.Left));
        return text + "\r\nTop=" + std::to_string(r.Top) + "\r\nRight=" + std::to_string(r.Right) +
               "\r\nBottom=" + std::to_string(r.Bottom) + "\r\n";
    };
    // Each hold becomes its own section, so the text holds three sections: FrameInfo, ImageHold
    // and TextHold.
    folder.Write(name, "[FrameInfo]\r\nFilename=" + name + ".png\r\nOrientation=" +
                           (landscape ? "landscape" : "portrait") + "\r\n" + hold("ImageHold", imageHold) +
                           hold("TextHold", textHold));
}

// The destructor restores the saved value, so nested overrides must end in reverse order.
FramesetDirOverride::FramesetDirOverride(const std::string& dir) : saved_(FramesetDir) { FramesetDir = dir; }

FramesetDirOverride::~FramesetDirOverride() { FramesetDir = saved_; }

} // namespace lumetta::test
