/*
 * Builds a framed photo: the photo is cropped and scaled into the frame definition's image hold at
 * the zoom, given its colour effects, drawn under the frame image with an optional shadowed note,
 * and then turned by the rotation angle into a square whose side is the canvas diagonal.
 * `FramedGeometry` derives every position and size from the hold rectangle, the frame image size
 * and the zoom, and the drawing helpers read only that result. `ComposeFramedPhoto` builds the
 * photo picture before it checks the frame image, and then either draws the layers already turned
 * into the output or draws the visible canvas part upright and turns that. Any failure yields a
 * 1x1 transparent bitmap. `FrameImageCache` keeps one loaded frame image, keyed by its path.
 */
#include "shared/GlobalFramedPhoto.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "shared/GlobalConsts.h"
#include "shared/GlobalGraphics.h"
#include "shared/GlobalImageHeader.h"
#include "shared/LangUnit.h"

namespace lumetta {

namespace {

// Round to nearest, ties to even; values no bitmap could have saturate instead of overflowing.
std::int64_t RoundEven(double value)
{
    // 1e15 is far inside the int64 range, so the cast below is always defined. NaN becomes 0.
    // Under the default rounding mode, `nearbyint` maps 2.5 to 2 and 3.5 to 4.
    constexpr double limit = 1e15;
    if (std::isnan(value))
        return 0;
    if (value > limit)
        return static_cast<std::int64_t>(limit);
    if (value < -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(std::nearbyint(value));
}

bool FitsBitmap(std::int64_t width, std::int64_t height)
{
    // Zero or negative sides, as well as sides above MaxRenderSide, mean that no bitmap is made.
    return width >= 1 && height >= 1 && width <= MaxRenderSide && height <= MaxRenderSide;
}

} // namespace

bool TFramedGeometry::HasCanvas() const
{
    // The result square is `Side` pixels wide, so the diagonal must fit as well as the canvas
    // itself.
    return FitsBitmap(CanvasWidth, CanvasHeight) && Side <= MaxRenderSide;
}

bool TFramedGeometry::HasPhotoPart() const
{
    return FitsBitmap(PartWidth, PartHeight);
}

int PhotoAreaExtra(double zoom)
{
    // Extra pixels that widen the photo area so its edges reach under the frame. For example, zoom
    // 1 gives 1.5, which rounds to 2; zoom 2 gives 4.5, which rounds to 4; zoom 0.5 gives 0.75,
    // which rounds to 1.
    return static_cast<int>(RoundEven(zoom * zoom + 0.5));
}

TFramedGeometry FramedGeometry(std::uint32_t frameWidth, std::uint32_t frameHeight, const THoldRect& imageHold,
                               double zoom)
{
    TFramedGeometry g;
    g.Extra = PhotoAreaExtra(zoom);
    // Photo fields depend only on the hold and the zoom, never on the frame size, which lets the
    // caller get them with a zero frame. Example: a hold with Left 10 and Right 110 at zoom 1
    // gives PhotoX 10, PhotoW 2 + 100 = 102 and PartWidth 102.
    g.PhotoX = imageHold.Left * zoom;
    g.PhotoY = imageHold.Top * zoom;
    // The subtraction is done in double, so extreme hold values from the definition cannot
    // overflow int.
    g.PhotoW = g.Extra + (static_cast<double>(imageHold.Right) - imageHold.Left) * zoom;
    g.PhotoH = g.Extra + (static_cast<double>(imageHold.Bottom) - imageHold.Top) * zoom;
    g.PartWidth = RoundEven(g.PhotoW);
    g.PartHeight = RoundEven(g.PhotoH);

    // A negative zoom gives negative sides. Both are then zeroed, so HasCanvas is false.
    g.CanvasWidth = RoundEven(frameWidth * zoom);
    g.CanvasHeight = RoundEven(frameHeight * zoom);
    if (g.CanvasWidth < 0 || g.CanvasHeight < 0) {
        g.CanvasWidth = g.CanvasHeight = 0;
    }

    // The half diagonal in extended precision, kept as a double.
    const long double halfW = static_cast<long double>(g.CanvasWidth) / 2;
    const long double halfH = static_cast<long double>(g.CanvasHeight) / 2;
    // Example: a 300x400 canvas has halves 150 and 200, so HalfDiagonal is 250 and Side is 500.
    g.HalfDiagonal = static_cast<double>(std::sqrt(halfW * halfW + halfH * halfH));
    g.Side = RoundEven(2 * g.HalfDiagonal);

    // For the non-negative values used here, this is floor division by 2. With Side 500 and a
    // 300x400 canvas, CanvasLeft is 250 - 150 = 100 and CanvasTop is 250 - 200 = 50, which centres
    // the canvas in the square.
    const auto half = [](std::int64_t n) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(n) >> 1); };
    g.CanvasLeft = half(g.Side) - half(g.CanvasWidth);
    g.CanvasTop = half(g.Side) - half(g.CanvasHeight);
    return g;
}

TNoteLayout NoteLayout(std::uint8_t notesPos, const TFramedGeometry& geometry, const THoldRect& textHold,
                       double zoom)
{
    TNoteLayout layout;
    // Position 9 places the note in the definition's text hold, centred both ways.
    if (notesPos == 9) {
        layout.Rect = Gdiplus::RectF(static_cast<Gdiplus::REAL>(textHold.Left * zoom),
                                     static_cast<Gdiplus::REAL>(textHold.Top * zoom),
                                     static_cast<Gdiplus::REAL>((static_cast<double>(textHold.Right) - textHold.Left) * zoom),
                                     static_cast<Gdiplus::REAL>((static_cast<double>(textHold.Bottom) - textHold.Top) * zoom));
        layout.Aligned = true;
        layout.Alignment = Gdiplus::StringAlignmentCenter;
        layout.LineAlignment = Gdiplus::StringAlignmentCenter;
        return layout;
    }
    // Every other position uses the photo area. Positions above 9 leave Aligned false, so the
    // caller keeps the format's default alignment.
    layout.Rect = Gdiplus::RectF(static_cast<Gdiplus::REAL>(geometry.PhotoX), static_cast<Gdiplus::REAL>(geometry.PhotoY),
                                 static_cast<Gdiplus::REAL>(geometry.PhotoW), static_cast<Gdiplus::REAL>(geometry.PhotoH));
    if (notesPos <= 8) {
        // Rows top, middle, bottom; columns left, centre, right: near, center, far both ways.
        layout.Aligned = true;
        // Relies on the GDI+ values Near 0, Center 1 and Far 2. Example: position 5 gives line
        // alignment 1 (middle) and alignment 2 (far), which is middle right.
        layout.LineAlignment = static_cast<Gdiplus::StringAlignment>(notesPos / 3);
        layout.Alignment = static_cast<Gdiplus::StringAlignment>(notesPos % 3);
    }
    return layout;
}

int NoteFontStyle(const TFramedEffects& effects)
{
    int style = Gdiplus::FontStyleRegular;
    if (effects.Bold)
        style |= Gdiplus::FontStyleBold;
    if (effects.Italic)
        style |= Gdiplus::FontStyleItalic;
    if (effects.Underline)
        style |= Gdiplus::FontStyleUnderline;
    if (effects.StrikeOut)
        style |= Gdiplus::FontStyleStrikeout;
    return style;
}

Gdiplus::ARGB NoteColor(std::uint32_t fontColor)
{
    // The low byte is read as red, the next as green and the third as blue. The top byte is
    // dropped and alpha is set to 255, so 0x00336699 becomes 0xFF996633.
    const std::uint32_t red = fontColor & 0xFF;
    const std::uint32_t green = (fontColor >> 8) & 0xFF;
    const std::uint32_t blue = (fontColor >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

namespace {

// A new transparent 32-bit ARGB bitmap, or null when GDI+ cannot make one of that size.
ui::GpBitmapPtr NewArgbBitmap(std::int64_t width, std::int64_t height, Gdiplus::PixelFormat format = PixelFormat32bppARGB)
{
    ui::GpBitmapPtr bitmap(new Gdiplus::Bitmap(static_cast<INT>(width), static_cast<INT>(height), format));
    // A size GDI+ refuses shows up in the bitmap's last status rather than as an exception.
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    // Pixels that nothing is drawn over stay fully transparent.
    Gdiplus::Graphics(bitmap.get()).Clear(Gdiplus::Color(0, 0, 0, 0));
    return bitmap;
}

void ApplyEffects(ui::Bitmap& part, const TFramedEffects& effects)
{
    constexpr std::int32_t sepiaAmount = 18;
    constexpr std::int32_t noiseAmount = 30;
    // Each pass works on the result of the one before it, in this order. A zero amount skips its
    // pass over the pixels entirely.
    if (effects.Brightness != 0)
        ApplyBrightness(part, effects.Brightness);
    if (effects.Contrast != 0)
        ApplyContrast(part, effects.Contrast);
    if (effects.Saturation != 0)
        ApplySaturation(part, effects.Saturation);
    if (effects.Sepia)
        ApplySepia(part, sepiaAmount);
    if (effects.Emboss)
        ApplyEmboss(part);
    if (effects.ColorNoise)
        ApplyColorNoise(part, noiseAmount);
}

// Dark fill with message 17 and the path, in red, where a photo that did not load would be.
void DrawCannotLoad(Gdiplus::Bitmap& pic, const std::string& photoFile)
{
    const INT width = static_cast<INT>(pic.GetWidth());
    const INT height = static_cast<INT>(pic.GetHeight());
    Gdiplus::Graphics g(&pic);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 24, 24, 24));
    // The whole picture is covered, so the fallback pixels under it never show.
    g.FillRectangle(&brush, 0, 0, width, height);

    const auto family = ui::FontFamilyOrSansSerif("Arial");
    const Gdiplus::Font font(family.get(), 12, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::StringFormat format(0, 0);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    brush.SetColor(Gdiplus::Color(255, 255, 25, 25));
    ui::DrawTextLines(g, Messages[17] + "\r\n\r\n" + photoFile, font,
                      Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)),
                      format, brush);
}

// The clip scaled to the photo area, with its effects, as a GDI+ bitmap.
ui::GpBitmapPtr MakePhotoPicture(const TPaddedPhoto& photo, const TPhotoClipRect& clip, bool fromHalvedCopies,
                                 const TFramedGeometry& geometry, const TFramedEffects& effects)
{
    ui::GpBitmapPtr pic;
    {
        // HasPhotoPart has already bounded both sides by MaxRenderSide, so these casts fit in int.
        const int width = static_cast<int>(geometry.PartWidth), height = static_cast<int>(geometry.PartHeight);
        const std::unique_ptr<ui::Bitmap> part =
            CropScalePhoto(photo, width, height, clip.X, clip.Y, clip.W, clip.H, fromHalvedCopies);
        ApplyEffects(*part, effects);
        pic.reset(new Gdiplus::Bitmap(part->Handle(), nullptr));
    }
    if (!pic || pic->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    // LastPhotoStatus is the thread's result from the most recent photo load. The placeholder is
    // drawn over the effect-processed pixels, so it appears whatever effects are set.
    if (LastPhotoStatus != Gdiplus::Ok)
        DrawCannotLoad(*pic, effects.PhotoFile);
    return pic;
}

// The note with its one-pixel shadow, at every zoom.
void DrawNote(Gdiplus::Graphics& g, const TFramedGeometry& geometry, const TPhotoFrame& frame,
              const TFramedEffects& effects)
{
    // With no note text there is nothing to draw, and no font is made.
    if (effects.PhotoNotes.empty())
        return;
    const auto family = ui::FontFamilyOrSansSerif(effects.FontFace);
    // The point size scales with the zoom and is given in pixels, so the note keeps its place
    // relative to the frame.
    const Gdiplus::Font font(family.get(), static_cast<Gdiplus::REAL>(effects.FontSize * effects.ZoomRatio),
                             NoteFontStyle(effects), Gdiplus::UnitPixel);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::StringFormat format(0, 0);
    const TNoteLayout layout = NoteLayout(effects.NotesPos, geometry, frame.TextHold, effects.ZoomRatio);
    if (layout.Aligned) {
        format.SetAlignment(layout.Alignment);
        format.SetLineAlignment(layout.LineAlignment);
    }
    Gdiplus::RectF rect = layout.Rect;
    // The shadow is drawn first, one pixel down and right in black at alpha 60. The coloured text
    // then goes on top at the original place.
    rect.Offset(1, 1);
    Gdiplus::SolidBrush brush(Gdiplus::Color(60, 0, 0, 0));
    ui::DrawTextLines(g, effects.PhotoNotes, font, rect, format, brush);
    rect.Offset(-1, -1);
    brush.SetColor(Gdiplus::Color(NoteColor(effects.FontColor)));
    ui::DrawTextLines(g, effects.PhotoNotes, font, rect, format, brush);
}

// The canvas: the photo picture in its area, the frame image over it, the note over both.
void DrawCanvas(Gdiplus::Graphics& g, Gdiplus::Image* pic, Gdiplus::Image& frameImage, const TFramedGeometry& geometry,
                const TPhotoFrame& frame, const TFramedEffects& effects)
{
    // This interpolation mode applies to both the photo picture and the frame image.
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    if (pic) {
        ui::DrawImageKeepingEdges(g, *pic,
                                  Gdiplus::RectF(static_cast<Gdiplus::REAL>(geometry.PhotoX),
                                                 static_cast<Gdiplus::REAL>(geometry.PhotoY),
                                                 static_cast<Gdiplus::REAL>(geometry.PhotoW),
                                                 static_cast<Gdiplus::REAL>(geometry.PhotoH)));
    }
    // The frame is stretched to the canvas, which is its own size times the zoom. It is drawn
    // after the photo, so the photo shows only through the frame's transparent pixels.
    g.DrawImage(&frameImage, Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(geometry.CanvasWidth),
                                            static_cast<Gdiplus::REAL>(geometry.CanvasHeight)));
    DrawNote(g, geometry, frame, effects);
}

// The canvas pixels that reach the view: its corners turned back onto the canvas, with a margin
// for the interpolation's reach, within the canvas.
Gdiplus::Rect VisibleCanvasPart(const TFramedGeometry& geometry, std::int32_t angle, const TViewSpan& x,
                                const TViewSpan& y)
{
    // A view covering the whole square needs the whole canvas.
    if (x.Size == geometry.Side && y.Size == geometry.Side)
        return {0, 0, static_cast<INT>(geometry.CanvasWidth), static_cast<INT>(geometry.CanvasHeight)};
    const double centre = static_cast<double>(static_cast<std::uint64_t>(geometry.Side) >> 1);
    // The view's corners are undone through the rotation set by SetTurnIntoView (rotation by the
    // angle about the square's centre) and then shifted into canvas coordinates. Example at angle
    // 0: with CanvasLeft 100 and a view from 150 to 350, the canvas columns are 50 to 250 before
    // the margin.
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const std::int64_t px : {x.Origin, x.Origin + x.Size}) {
        for (const std::int64_t py : {y.Origin, y.Origin + y.Size}) {
            const double dx = static_cast<double>(px) - centre, dy = static_cast<double>(py) - centre;
            const double cx = dx * c + dy * s + centre - static_cast<double>(geometry.CanvasLeft);
            const double cy = -dx * s + dy * c + centre - static_cast<double>(geometry.CanvasTop);
            left = std::min(left, cx);
            top = std::min(top, cy);
            right = std::max(right, cx);
            bottom = std::max(bottom, cy);
        }
    }
    // The three-pixel margin keeps pixels that bicubic sampling reads just outside the corner box.
    constexpr double margin = 3;
    const auto within = [](double value, std::int64_t limit) {
        return static_cast<INT>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    const INT l = within(std::floor(left - margin), geometry.CanvasWidth);
    const INT t = within(std::floor(top - margin), geometry.CanvasHeight);
    const INT r = within(std::ceil(right + margin), geometry.CanvasWidth);
    const INT b = within(std::ceil(bottom + margin), geometry.CanvasHeight);
    // A view that falls wholly outside the canvas clamps to an empty span. The minimum of 1 still
    // gives a bitmap that can be made.
    return {l, t, std::max(r - l, 1), std::max(b - t, 1)};
}

// Result-square coordinates turned about the square's centre, then moved so that the view's
// first column and row are the bitmap's.
void SetTurnIntoView(Gdiplus::Graphics& g, const TFramedGeometry& geometry, std::int32_t angle, const TViewSpan& x,
                     const TViewSpan& y)
{
    const auto centre = static_cast<Gdiplus::REAL>(static_cast<std::uint64_t>(geometry.Side) >> 1);
    Gdiplus::Matrix matrix;
    // With Prepend, the last matrix added acts first: the point moves to the centre, is rotated,
    // moves back, and finally the view's origin is subtracted.
    if (x.Origin != 0 || y.Origin != 0)
        matrix.Translate(static_cast<Gdiplus::REAL>(-x.Origin), static_cast<Gdiplus::REAL>(-y.Origin),
                         Gdiplus::MatrixOrderPrepend);
    matrix.Translate(centre, centre, Gdiplus::MatrixOrderPrepend);
    matrix.Rotate(static_cast<Gdiplus::REAL>(angle), Gdiplus::MatrixOrderPrepend);
    matrix.Translate(-centre, -centre, Gdiplus::MatrixOrderPrepend);
    g.SetTransform(&matrix);
}

// The canvas part turned about the centre of the result square, of which the view's part is made.
ui::GpBitmapPtr RotateIntoSquare(Gdiplus::Bitmap& canvas, const Gdiplus::Rect& part, const TFramedGeometry& geometry,
                                 std::int32_t angle, const TViewSpan& x, const TViewSpan& y)
{
    // The output is only the view span, in the canvas bitmap's pixel format.
    ui::GpBitmapPtr out = NewArgbBitmap(x.Size, y.Size, canvas.GetPixelFormat());
    if (!out)
        return nullptr;
    Gdiplus::Graphics g(out.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    SetTurnIntoView(g, geometry, angle, x, y);
    // The part is placed where it sits in the square (the canvas offset plus the part's own
    // offset), at its own size, so it is not scaled.
    g.DrawImage(&canvas, static_cast<INT>(geometry.CanvasLeft) + part.X, static_cast<INT>(geometry.CanvasTop) + part.Y,
                part.Width, part.Height);
    return out;
}

// The canvas's layers drawn turned straight into the view, without the upright canvas between.
ui::GpBitmapPtr DrawTurnedIntoView(Gdiplus::Image* pic, Gdiplus::Image& frameImage, const TFramedGeometry& geometry,
                                   const TPhotoFrame& frame, const TFramedEffects& effects, const TViewSpan& x,
                                   const TViewSpan& y, Gdiplus::PixelFormat format)
{
    ui::GpBitmapPtr out = NewArgbBitmap(x.Size, y.Size, format);
    if (!out)
        return nullptr;
    Gdiplus::Graphics g(out.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    SetTurnIntoView(g, geometry, effects.RotationAngle, x, y);
    // Under the turn, the canvas origin sits at its centred place in the square, which matches the
    // upright canvas that RotateIntoSquare would place.
    g.TranslateTransform(static_cast<Gdiplus::REAL>(geometry.CanvasLeft), static_cast<Gdiplus::REAL>(geometry.CanvasTop));
    // What the canvas's edges cut off stays cut off.
    g.SetClip(Gdiplus::Rect(0, 0, static_cast<INT>(geometry.CanvasWidth), static_cast<INT>(geometry.CanvasHeight)));
    // A null picture still draws the frame and the note.
    DrawCanvas(g, pic, frameImage, geometry, frame, effects);
    return out;
}

// A frame image is never reduced for its canvas: one that exceeds it is not loaded.
Gdiplus::Status FrameImageStatus(const std::optional<DeclaredSize>& size)
{
    // A missing size means the format is unknown. Over MaxPaddedCanvasPixels the image is refused
    // before it is read whole.
    return size && HasPixelsWithin(*size, MaxPaddedCanvasPixels) ? Gdiplus::Ok : Gdiplus::UnknownImageFormat;
}

} // namespace

ui::GpBitmapPtr LoadFrameImage(const TPhotoFrame& frame)
{
    TLoadedImage loaded;
    // On any failure, LoadImageFile leaves the image null, so the caller gets null.
    LoadImageFile(FramesetDir + frame.Filename, false, FrameImageStatus, loaded);
    return std::move(loaded.Image);
}

Gdiplus::Bitmap* FrameImageCache::Get(const TPhotoFrame& frame)
{
    const std::string path = FramesetDir + frame.Filename;
    // A failed load leaves image_ null, so a later call retries even for the same path. The
    // pointer returned belongs to the cache and stays valid only until Drop or a reload.
    if (!image_ || path != path_) {
        path_ = path;
        image_ = LoadFrameImage(frame);
    }
    return image_.get();
}

void FrameImageCache::Drop()
{
    image_.reset();
    path_.clear();
}

TViewSpan CentredViewSpan(std::int64_t side, std::int64_t view)
{
    // A zero, negative or too-large view means the whole square. Example: side 501 and view 200
    // give origin 250 - 100 = 150.
    if (view <= 0 || view >= side)
        return {0, side};
    return {side / 2 - view / 2, view};
}

ui::GpBitmapPtr EmptyFramedPhoto()
{
    ui::GpBitmapPtr empty = NewArgbBitmap(1, 1);
    // If the cleared bitmap cannot be made, a plain 1x1 bitmap is still returned, so callers never
    // get null.
    return empty ? std::move(empty) : ui::GpBitmapPtr(new Gdiplus::Bitmap(1, 1, PixelFormat32bppARGB));
}

ui::GpBitmapPtr ComposeFramedPhoto(const TPaddedPhoto& photo, const TPhotoClipRect& clip, const TPhotoFrame& frame,
                                   const TFramedEffects& effects)
{
    // This frame image lives only for this call and is released when it returns.
    const ui::GpBitmapPtr frameImage = LoadFrameImage(frame);
    return ComposeFramedPhoto(photo, clip, frame, effects, TRenderShortcuts{frameImage.get(), {}});
}

ui::GpBitmapPtr ComposeFramedPhoto(const TPaddedPhoto& photo, const TPhotoClipRect& clip, const TPhotoFrame& frame,
                                   const TFramedEffects& effects, const TRenderShortcuts& shortcuts)
{
    Gdiplus::Bitmap* const frameImage = shortcuts.FrameImage;
    const double z = effects.ZoomRatio;
    // Crop, effects and placeholder come first: the photo area needs the definition only, not
    // the frame image.
    const TFramedGeometry area = FramedGeometry(0, 0, frame.ImageHold, z);
    // The photo area uses a zero frame size, because its fields never depend on it. A photo part
    // that cannot be a bitmap gives a null picture, and the frame is then drawn without a photo.
    const ui::GpBitmapPtr pic = area.HasPhotoPart() ? MakePhotoPicture(photo, clip, shortcuts.FromHalvedCopies, area, effects) : nullptr;

    // Without the frame image there is no canvas and nothing to draw.
    if (!frameImage)
        return EmptyFramedPhoto();
    // Now the real frame size sets the canvas, the diagonal and the canvas offset.
    const TFramedGeometry geometry = FramedGeometry(frameImage->GetWidth(), frameImage->GetHeight(), frame.ImageHold, z);
    if (!geometry.HasCanvas())
        return EmptyFramedPhoto();

    // Each axis is centred in the square on its own, so a view dimension of zero keeps that whole
    // axis.
    const TViewSpan spanX = CentredViewSpan(geometry.Side, shortcuts.View.Width);
    const TViewSpan spanY = CentredViewSpan(geometry.Side, shortcuts.View.Height);
    const Gdiplus::PixelFormat format = shortcuts.Premultiplied ? PixelFormat32bppPARGB : PixelFormat32bppARGB;
    ui::GpBitmapPtr out;
    // This path draws each layer turned straight into the output, so no upright canvas bitmap is
    // made.
    if (shortcuts.TurnLayers) {
        out = DrawTurnedIntoView(pic.get(), *frameImage, geometry, frame, effects, spanX, spanY, format);
        return out ? std::move(out) : EmptyFramedPhoto();
    }
    // Otherwise only the canvas pixels that can reach the view are drawn upright, then turned.
    const Gdiplus::Rect part = VisibleCanvasPart(geometry, effects.RotationAngle, spanX, spanY);
    const ui::GpBitmapPtr canvas = NewArgbBitmap(part.Width, part.Height, format);
    if (!canvas)
        return EmptyFramedPhoto();
    {
        Gdiplus::Graphics g(canvas.get());
        // The shift puts the part's top-left corner at the bitmap's origin, so canvas coordinates
        // can be used unchanged.
        if (part.X != 0 || part.Y != 0)
            g.TranslateTransform(static_cast<Gdiplus::REAL>(-part.X), static_cast<Gdiplus::REAL>(-part.Y));
        DrawCanvas(g, pic.get(), *frameImage, geometry, frame, effects);
    }
    // An output that cannot be made still ends in the empty 1x1 bitmap.
    out = RotateIntoSquare(*canvas, part, geometry, effects.RotationAngle, spanX, spanY);
    return out ? std::move(out) : EmptyFramedPhoto();
}

} // namespace lumetta
