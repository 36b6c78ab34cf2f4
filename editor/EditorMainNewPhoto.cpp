// The new-photo page: choosing and loading the photo, the clip selection over its thumbnail, the
// settings, the note and the frame, and the live preview of the framed picture.
#include "EditorMain.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "editor/EditorEffectsMapping.h"
#include "editor/EditorFinalPreviewWndU.h"
#include "editor/EditorFrmBrowserWndU.h"
#include "editor/EditorShadeWndU.h"
#include "shared/GlobalConsts.h"
#include "shared/GlobalFunc.h"
#include "shared/GlobalPhotoSet.h"
#include "shared/LangUnit.h"
#include "ui/Application.h"
#include "ui/Bind.h"

namespace lumetta {

namespace {

// The file dialog's buffer for the initial folder holds this many characters.
constexpr std::size_t DialogFolderLimit = MAX_PATH;
// The default note is wrapped at this column before ResetSinglePhotoPage puts it into the memo.
constexpr std::size_t NoteWrapColumn = 32;

// Gathers a control's place and size into the plain bounds type that the free clip functions take,
// so they never touch controls themselves.
TControlBounds BoundsOf(const ui::Control& control)
{
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// Lowers RenderSuppressed when it goes, also when a load fails.
struct RenderSuppressedLowered {
    RenderSuppressedLowered() = default;
    RenderSuppressedLowered(const RenderSuppressedLowered&) = delete;
    RenderSuppressedLowered& operator=(const RenderSuppressedLowered&) = delete;
    // Always sets the flag to false rather than restoring an earlier value. Callers therefore
    // declare the guard first and raise the flag after it.
    ~RenderSuppressedLowered() { RenderSuppressed = false; }
};

// Hides the shade when it goes, also when the dialog under it fails.
class ShadeShown {
public:
    // The shade shows as soon as the guard exists, so shown_ starts true.
    explicit ShadeShown(const ui::Form& form) { ShadeWindow->ShowShade(form); }
    ShadeShown(const ShadeShown&) = delete;
    ShadeShown& operator=(const ShadeShown&) = delete;
    ~ShadeShown() { Hide(); }
    void Hide()
    {
        // Hide can be called early, and the destructor's later call then does nothing because
        // shown_ is already false.
        if (shown_)
            ShadeWindow->HideShade();
        shown_ = false;
    }

private:
    bool shown_ = true;
};

// GetKeyState sets the high bit of its result while the key is held.
bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A PNG resource drawn at its own size at the top left of a paint box.
void PaintScale(HDC dc, const char* resource)
{
    const ui::GpBitmapPtr png = LoadPngResource(resource);
    Gdiplus::Graphics graphics(dc);
    // Drawn at the PNG's own width and height with no scaling, so the picture alone decides how
    // much of the paint box is covered.
    graphics.DrawImage(png.get(), 0, 0, static_cast<INT>(png->GetWidth()), static_cast<INT>(png->GetHeight()));
}

// The one conversion of a message's number: its place in the text and its C form.
struct NumberConversion {
    // Start is the index of the '%', and End is one past the conversion letter, so the two cut the
    // message into text before, the conversion, and text after.
    std::size_t Start = 0;
    std::size_t End = 0;
    // The conversion as it will be printed: the '%', an optional '-', width and precision digits,
    // and the letter in lower case.
    std::string Format;
};

// Finds the single conversion whose letter is among `letters` ("%%" aside); none when there is
// another conversion, none at all, or a width or precision taken from the arguments.
std::optional<NumberConversion> SingleConversion(const std::string& format, const char* letters)
{
    // Stays empty until the first conversion; finding a second one returns none at once.
    std::optional<NumberConversion> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // "%%" is a literal percent sign, so both characters are skipped and they never count as a
        // conversion.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '-')
            ++j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                ++j;
        }
        // Also catches a lone '%' at the end of the message, where no letter follows.
        if (j >= format.size() || found)
            return std::nullopt;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(format[j])));
        // A width or precision taken from the arguments leaves '*' here, which is in no letter
        // set, so the whole message is refused.
        if (!std::strchr(letters, letter))
            return std::nullopt;
        // Example: in "Zoom %.1f%%" the conversion found is "%.1f". i then jumps to the letter,
        // and the loop goes on to skip the trailing "%%".
        found = NumberConversion{i, j + 1, format.substr(i, j - i) + letter};
        i = j;
    }
    return found;
}

// The text around the conversion with "%%" made single, and the number's text between.
std::string Substitute(const std::string& format, const NumberConversion& conversion, const std::string& number)
{
    // Collapses each "%%" to "%" in the literal text. That text is never passed to printf, so it
    // has to be unescaped by hand.
    const auto literal = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
                ++i;
        }
        return out;
    };
    // Example: "Zoom %.1f%%" with the number "1,5" gives "Zoom 1,5%".
    return literal(format.substr(0, conversion.Start)) + number + literal(format.substr(conversion.End));
}

} // namespace

// ---- The rules behind the handlers ---------------------------------------------------------------

std::optional<std::string> PhotoDialogFolder(const std::string& photoPath, const std::string& framesetDir)
{
    // With no photo yet, the caller uses its own default folder.
    if (photoPath.empty())
        return std::nullopt;
    const std::size_t slash = photoPath.rfind('\\');
    // The folder keeps its trailing backslash, and a path with no backslash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : photoPath.substr(0, slash + 1);
    // The placeholder photo sits in FramesetDir, so that folder is refused, as is a folder too
    // long for the dialog's buffer. The caller then falls back.
    if (folder == framesetDir || folder.size() > DialogFolderLimit)
        return std::nullopt;
    return folder;
}

std::string FormatMessageNumber(const std::string& format, double value)
{
    // snprintf truncates at this size rather than overrunning.
    char text[400];
    const std::optional<NumberConversion> conversion = SingleConversion(format, "efgn");
    // If the message has no usable single conversion, only the number is returned and the message
    // text is dropped.
    if (!conversion) {
        std::snprintf(text, sizeof text, "%g", value);
    } else {
        // Thousands separators aside, "n" is a fixed-point number.
        std::string printed = conversion->Format;
        // printf has no 'n', so it is printed as 'f' with the same width and precision.
        if (printed.back() == 'n')
            printed.back() = 'f';
        std::snprintf(text, sizeof text, printed.c_str(), value);
    }
    std::string number = text;
    // Only the printed number gets the locale's decimal separator, because the message text is
    // added afterwards by Substitute.
    for (char& c : number)
        if (c == '.')
            c = DecimalSeparator();
    return conversion ? Substitute(format, *conversion, number) : number;
}

std::string FormatMessageNumber(const std::string& format, std::int64_t value)
{
    char text[400];
    const std::optional<NumberConversion> conversion = SingleConversion(format, "du");
    if (!conversion) {
        // Without a usable conversion, as in the floating-point overload, only the number comes
        // back.
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    std::string printed = conversion->Format;
    // The length modifier goes just before the letter, for example "%5d" becomes "%5lld", to match
    // the long long argument. Unlike the floating-point overload, no separator is swapped.
    printed.insert(printed.size() - 1, "ll");
    std::snprintf(text, sizeof text, printed.c_str(), static_cast<long long>(value));
    return Substitute(format, *conversion, text);
}

// ---- Handlers --------------------------------------------------------------------------------------

void TLMTSEditorWndClass::BindNewPhotoPage()
{
    btnOpenPhoto->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnOpenPhotoClick);
    btnZoomIn->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnZoomInClick);
    btnZoomOut->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnZoomOutClick);
    shapeClipSelector->OnMouseDown = ui::Bind(this, &TLMTSEditorWndClass::shapeClipSelectorMouseDown);
    shapeClipSelector->OnMouseMove = ui::Bind(this, &TLMTSEditorWndClass::shapeClipSelectorMouseMove);
    shapeClipSelector->OnMouseUp = ui::Bind(this, &TLMTSEditorWndClass::shapeClipSelectorMouseUp);
    // All five sliders share one handler, which tells them apart by address.
    for (TOrvaneTrackbar* track : {trackZoom, trackRotation, trackBrightness, trackContrast, trackSaturation})
        track->OnChange = ui::Bind(this, &TLMTSEditorWndClass::TrackPosChanged);
    pboxZoomBar->OnPaint = ui::Bind(this, &TLMTSEditorWndClass::pboxZoomBarPaint);
    pboxRotBar->OnPaint = ui::Bind(this, &TLMTSEditorWndClass::pboxRotBarPaint);
    // The effect boxes re-render the preview directly, without a handler of their own.
    for (ui::CheckBox* box : {cbSepia, cbEmboss, cbColorNoise})
        box->OnClick = ui::Bind(this, &TLMTSEditorWndClass::DoRenderFramePreview);
    // The reset handler takes a pointer so that ResetSinglePhotoPage can pass null to skip its
    // render. This lambda adapts it to the click signature.
    btnResetImageEffects->OnClick = [this](ui::Component& sender) { btnResetImageEffectsClick(&sender); };
    // Every edit of the note re-renders the preview unless rendering is suppressed.
    memoPhotoNotes->OnChange = ui::Bind(this, &TLMTSEditorWndClass::DoRenderFramePreview);
    memoPhotoNotes->OnKeyPress = ui::Bind(this, &TLMTSEditorWndClass::memoPhotoNotesKeyPress);
    btnChooseFont->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stTextFontChooseClick);
    btnChoosePosition->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnChoosePositionClick);
    // All text-position menu items share one handler, which checks whichever item sent the click.
    for (ui::MenuItem* item : TextPositionItems)
        item->OnClick = ui::Bind(this, &TLMTSEditorWndClass::TextPositionChanged);
    btnSingleFrameChoose->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnSingleFrameChooseClick);
}

// ---- The photo -------------------------------------------------------------------------------------

void TLMTSEditorWndClass::btnOpenPhotoClick(ui::Component&)
{
    // The dialog starts in the current photo's folder when PhotoDialogFolder allows it.
    std::optional<std::string> folder = PhotoDialogFolder(CurrentPhotoPath, FramesetDir);
    if (!folder) {
        char buffer[MAX_PATH + 1] = {};
        // The buffer is zeroed, so if the lookup fails the dialog gets an empty folder.
        SHGetSpecialFolderPathA(Handle(), buffer, CSIDL_MYPICTURES, FALSE);
        folder = buffer;
    }
    OpenPictureDialog->SetInitialDir(*folder);

    // The shade covers the editor while the dialog is open. Leaving the function, including on
    // cancel, hides it again.
    ShadeShown shade(*this);
    if (!OpenPictureDialog->Execute(DialogOwnerWindow))
        return;
    // Declared before the flag is raised, so the flag is lowered even if the load throws.
    const RenderSuppressedLowered lowered;
    // The shade goes before the slow load. Its destructor later finds nothing left to hide.
    shade.Hide();
    // Stops renders triggered by the note and selector changes in OpenPhoto. The one render comes
    // at the end of LoadCurrentPhoto, whose own guard lowers the flag first.
    RenderSuppressed = true;
    const BusyCursorScope busy;
    OpenPhoto(OpenPictureDialog->FileName());
}

void TLMTSEditorWndClass::OpenPhoto(const std::string& path)
{
    // Stored first, because LoadCurrentPhoto reads the photo from CurrentPhotoPath.
    CurrentPhotoPath = path;
    memoPhotoNotes->SetText(GetPhotoTitle(path));
    // Each newly opened photo starts from a reset selection. LoadCurrentPhoto resets it again only
    // when the orientation changes.
    ResetClipSelector();
    LoadCurrentPhoto();
}

void TLMTSEditorWndClass::PhotoPageWindowProc(ui::Message& message)
{
    // Only file drops are handled here. Every message, including the drop, still goes on to
    // SavedPageWindowProc at the end.
    if (message.msg == WM_DROPFILES) {
        auto* drop = reinterpret_cast<HDROP>(message.wParam);
        char name[MAX_PATH] = {};
        // Only the first dropped file is taken.
        DragQueryFileA(drop, 0, name, MAX_PATH);
        // A folder, or a name that does not exist (every attribute bit set).
        if (GetFileAttributesA(name) & FILE_ATTRIBUTE_DIRECTORY) {
            // A refused drop is released here and returns without reaching SavedPageWindowProc.
            DragFinish(drop);
            return;
        }
        // Releases the drop handle even if the load throws. It is declared first, so it runs after
        // the busy cursor and the flag guard are gone.
        struct DropFinished {
            HDROP drop;
            ~DropFinished() { DragFinish(drop); }
        } finished{drop};
        const RenderSuppressedLowered lowered;
        const BusyCursorScope busy;
        RenderSuppressed = true;
        OpenPhoto(name);
    }
    SavedPageWindowProc(message);
}

void TLMTSEditorWndClass::LoadCurrentPhoto()
{
    // The frame's orientation takes part in both the decode and the source match, so the same file
    // is decoded again when the orientation changes.
    const bool portrait = CurrentFrame.Orientation;
    {
        // This guard lowers the flag when the block ends, even if a caller raised it. That is why
        // the render at the end of this method runs.
        const RenderSuppressedLowered lowered;
        RenderSuppressed = true;
        // Looked at before the load: a file rewritten from here on no longer matches it.
        TPhotoSource source = PhotoSourceNow(CurrentPhotoPath, portrait);
        if (CurrentPhoto && SamePhotoSource(CurrentPhotoSource, source)) {
            // The photo in hand is this file as it still is: a second decode would give its pixels again.
            LastPhotoStatus = Gdiplus::Ok;
        } else {
            // The old photo goes first, so that two large photos are never held at once.
            CurrentPhoto.reset();
            // The source is cleared before loading, so a failed load cannot leave behind a match
            // for the old photo.
            CurrentPhotoSource = {};
            CurrentPhoto = LoadPaddedPhoto(CurrentPhotoPath, portrait);
            // Only a successful load records its source. After a failure, the next call decodes
            // the file again.
            if (LastPhotoStatus == Gdiplus::Ok)
                CurrentPhotoSource = std::move(source);
            // The halved copies feed the preview render, which ComposePage asks for with
            // FromHalvedCopies.
            CurrentPhoto->MakeHalvedCopies();
        }
    }

    const std::unique_ptr<ui::Bitmap> thumbnail = MakeThumbnail(*CurrentPhoto, portrait);
    const TControlBounds place = ThumbnailBounds(portrait);
    // The left edge comes from ThumbnailBounds and the top is kept. The size follows the
    // thumbnail, so the selector works in thumbnail pixels.
    imgPhoto->SetBounds(place.Left, imgPhoto->Top(), thumbnail->Width(), thumbnail->Height());
    imgPhoto->Picture().Assign(thumbnail.get());
    // The render box lies exactly over the hidden imgPhoto. imgPhoto keeps the clean thumbnail
    // that ShadeOutsideClip copies from on each call.
    imgPhotoRenderBox->SetBounds(imgPhoto->Left(), imgPhoto->Top(), thumbnail->Width(), thumbnail->Height());
    imgPhotoRenderBox->Picture().Assign(thumbnail.get());
    imgPhoto->Hide();
    const std::uint8_t orientation = portrait ? 1 : 0;
    // The selection is reset only when the orientation differs from the last load, so a frame of
    // the same orientation keeps the user's clip.
    if (LastOrientation != orientation)
        ResetClipSelector();
    LastOrientation = orientation;
    ShadeOutsideClip();
    // The shading is drawn first, then the framed preview.
    DoRenderFramePreview(*this);
}

// ---- The clip selection ------------------------------------------------------------------------------

TClipSelector TLMTSEditorWndClass::ClipSelectorState() const
{
    // Every clip action reads a snapshot like this, changes it through a free function, and writes
    // it back with SetClipSelectorState.
    TClipSelector state;
    state.Selection = BoundsOf(*shapeClipSelector);
    state.ZoomInEnabled = btnZoomIn->Enabled();
    state.ZoomOutEnabled = btnZoomOut->Enabled();
    state.Dragging = ClipDragging;
    state.DragAnchor = ClipDragAnchor;
    return state;
}

void TLMTSEditorWndClass::SetClipSelectorState(const TClipSelector& state)
{
    const TControlBounds& s = state.Selection;
    shapeClipSelector->SetBounds(s.Left, s.Top, s.Width, s.Height);
    btnZoomIn->SetEnabled(state.ZoomInEnabled);
    btnZoomOut->SetEnabled(state.ZoomOutEnabled);
    ClipDragging = state.Dragging;
    ClipDragAnchor = state.DragAnchor;
}

void TLMTSEditorWndClass::ResetClipSelector()
{
    TClipSelector state;
    // The lumetta:: prefix is needed, because the unqualified name would find this member function
    // instead.
    lumetta::ResetClipSelector(state, BoundsOf(*imgPhoto));
    SetClipSelectorState(state);
    shapeClipSelector->Show();
}

void TLMTSEditorWndClass::GetClipRect(TPhotoClipRect& clip) const
{
    // The clip is worked out from the selector's bounds relative to the thumbnail's bounds.
    clip = lumetta::GetClipRect(BoundsOf(*shapeClipSelector), BoundsOf(*imgPhoto));
}

void TLMTSEditorWndClass::shapeClipSelectorMouseDown(ui::Control&, ui::MouseButton button, ui::ShiftState, int x, int y)
{
    TClipSelector state = ClipSelectorState();
    // The free function is told only whether the left button started the press.
    BeginClipDrag(state, button == ui::MouseButton::Left, x, y);
    SetClipSelectorState(state);
}

void TLMTSEditorWndClass::shapeClipSelectorMouseMove(ui::Control&, ui::ShiftState, int x, int y)
{
    TClipSelector state = ClipSelectorState();
    const bool moved = DragClip(state, BoundsOf(*imgPhoto), x, y);
    // Also when nothing moved: the grip slid on the refused axes.
    SetClipSelectorState(state);
    // Only the shading follows the mouse; the framed picture waits for the release.
    if (moved)
        ShadeOutsideClip();
}

void TLMTSEditorWndClass::shapeClipSelectorMouseUp(ui::Control&, ui::MouseButton, ui::ShiftState, int, int)
{
    // Any button release ends the drag, and the framed picture is rendered only now, once per
    // drag.
    ClipDragging = false;
    DoRenderFramePreview(*this);
}

void TLMTSEditorWndClass::btnZoomInClick(ui::Component&)
{
    TClipSelector state = ClipSelectorState();
    // Zooming in needs only the orientation, while zooming out is also given the thumbnail's
    // bounds.
    ZoomClipIn(state, CurrentFrame.Orientation);
    SetClipSelectorState(state);
    ShadeOutsideClip();
    // The new shading paints before the slower render.
    ui::App().ProcessMessages();
    DoRenderFramePreview(*this);
}

void TLMTSEditorWndClass::btnZoomOutClick(ui::Component&)
{
    TClipSelector state = ClipSelectorState();
    ZoomClipOut(state, BoundsOf(*imgPhoto), CurrentFrame.Orientation);
    SetClipSelectorState(state);
    ShadeOutsideClip();
    ui::App().ProcessMessages();
    DoRenderFramePreview(*this);
}

void TLMTSEditorWndClass::ShadeOutsideClip()
{
    // The hidden imgPhoto holds the unshaded thumbnail. Before any photo is loaded there is
    // nothing to shade.
    const ui::Bitmap* clean = imgPhoto->Picture().Graphic();
    if (!clean)
        return;
    ui::Bitmap& box = imgPhotoRenderBox->Picture().Bitmap();
    // The clean thumbnail is copied over first, so shading from an earlier selection does not
    // build up.
    box.Canvas().Draw(0, 0, *clean);
    const TClipShade shade = lumetta::ShadeOutsideClip(BoundsOf(*shapeClipSelector), BoundsOf(*imgPhotoRenderBox));
    const ui::RegionHandle outside(CreateRectRgnIndirect(&shade.Box));
    const ui::RegionHandle inside(CreateRectRgnIndirect(&shade.Clear));
    // The XOR removes the clear area from the whole box, leaving only the parts outside the
    // selection to be darkened.
    CombineRgn(outside.Get(), outside.Get(), inside.Get(), RGN_XOR);
    {
        // The Graphics object is scoped so it is released before Changed repaints the picture.
        Gdiplus::Graphics graphics(box.DC());
        const Gdiplus::Region region(outside.Get());
        const Gdiplus::SolidBrush brush{Gdiplus::Color(ClipShadeColor)};
        graphics.FillRegion(&brush, &region);
    }
    box.Changed();
}

// ---- Settings and the preview -----------------------------------------------------------------------

void TLMTSEditorWndClass::GetFramedEffects(TFramedEffects& effects) const
{
    // Collects the raw control values. FramedEffectsFromControls turns them into render settings.
    TSinglePhotoControls controls;
    controls.PhotoPath = CurrentPhotoPath;
    controls.RotationPosition = trackRotation->Position();
    controls.ZoomPosition = trackZoom->Position();
    controls.ZoomMax = trackZoom->Max();
    controls.Notes = memoPhotoNotes->Text();
    for (std::size_t i = 0; i < controls.TextPositionChecked.size(); ++i)
        controls.TextPositionChecked[i] = TextPositionItems.at(i)->Checked();
    const ui::Font& font = FontDialog->GetFont();
    controls.FontName = font.Name();
    controls.FontStyle = font.Style();
    controls.FontSize = font.Size();
    controls.FontColor = font.GetColor();
    controls.BrightnessPosition = trackBrightness->Position();
    controls.ContrastPosition = trackContrast->Position();
    controls.SaturationPosition = trackSaturation->Position();
    controls.Sepia = cbSepia->Checked();
    controls.Emboss = cbEmboss->Checked();
    controls.ColorNoise = cbColorNoise->Checked();
    effects = FramedEffectsFromControls(controls);
}

ui::GpBitmapPtr TLMTSEditorWndClass::RenderFramedPhoto() { return ComposePage(false); }

ui::GpBitmapPtr TLMTSEditorWndClass::RenderPreviewPhoto() { return ComposePage(true); }

ui::GpBitmapPtr TLMTSEditorWndClass::ComposePage(bool fromHalvedCopy)
{
    // Without a decoded photo, a blank framed picture is returned instead.
    if (!CurrentPhoto)
        return EmptyFramedPhoto();
    TPhotoClipRect clip;
    GetClipRect(clip);
    TFramedEffects effects;
    GetFramedEffects(effects);
    // The frame image is cached. SelectFrame and the frame browser drop the cache after changing
    // CurrentFrame.
    Gdiplus::Bitmap* frameImage = FrameImage.Get(CurrentFrame);
    if (!fromHalvedCopy)
        return ComposeFramedPhoto(*CurrentPhoto, clip, CurrentFrame, effects, TRenderShortcuts{frameImage, {}});
    // Only what the box shows of a picture larger than it.
    TRenderShortcuts shortcuts{frameImage, TResultView{imgPreview->Width(), imgPreview->Height()}, true};
    shortcuts.TurnLayers = true;
    shortcuts.FromHalvedCopies = true;
    return ComposeFramedPhoto(*CurrentPhoto, clip, CurrentFrame, effects, shortcuts);
}

void TLMTSEditorWndClass::DoRenderFramePreview(ui::Component&)
{
    // Any number of changes made while the flag is up produce no render at all.
    if (RenderSuppressed)
        return;
    auto bitmap = std::make_unique<ui::Bitmap>(imgPreview->Width(), imgPreview->Height(), ui::PixelFormat::Bits24);
    {
        // Centred at its own size on the window colour; a picture larger than the box is cut at its edges.
        const ui::GpBitmapPtr image = RenderPreviewPhoto();
        DrawCentredOver(*bitmap, *image, GetSysColor(COLOR_WINDOW));
    }
    // The new picture replaces the old one off-screen, without flicker.
    nPages->SetDoubleBuffered(true);
    struct SingleBuffered {
        TNewNotebook* pages;
        ~SingleBuffered() { pages->SetDoubleBuffered(false); }
    } restore{nPages};
    imgPreview->Picture().SetBitmap(std::move(bitmap));
    // Counts only the renders that reached the box. Suppressed calls return before this line.
    ++PreviewRenders;
}

void TLMTSEditorWndClass::TrackPosChanged(ui::Component& sender)
{
    // Throws std::bad_cast if the sender is not a track bar. Every sender wired in
    // BindNewPhotoPage is one.
    auto& track = dynamic_cast<ui::TrackBar&>(sender);
    std::string hint;
    // Zoom shows a ratio through the floating-point overload, rotation shows its raw position, and
    // the three effect sliders use EffectHintText.
    if (&track == trackZoom)
        hint = FormatMessageNumber(Messages[4], ZoomRatioFromSlider(track.Position(), track.Max()));
    else if (&track == trackRotation)
        hint = FormatMessageNumber(Messages[5], std::int64_t{track.Position()});
    else
        hint = EffectHintText(track.Position());
    // The value shows beside the cursor while the slider moves; the slider has no hover hint.
    track.SetHint(hint);
    // The cursor is read before the slow render, so the hint appears where the slider was when it
    // moved.
    POINT cursor{};
    GetCursorPos(&cursor);
    DoRenderFramePreview(sender);
    ui::App().ActivateHint(cursor);
    // The hint is cleared right after showing, so hovering over the slider later shows nothing.
    track.SetHint(std::string());
}

void TLMTSEditorWndClass::pboxZoomBarPaint(ui::PaintBox&, HDC dc) { PaintScale(dc, "BAR_ZOOM"); }
void TLMTSEditorWndClass::pboxRotBarPaint(ui::PaintBox&, HDC dc) { PaintScale(dc, "BAR_ROT"); }

// ---- The note ------------------------------------------------------------------------------------------

void TLMTSEditorWndClass::btnChoosePositionClick(ui::Component&)
{
    // The menu opens below the button, at its bottom-left corner.
    const POINT corner = gbPhotoNotes->ClientToScreen(
        POINT{btnChoosePosition->Left(), btnChoosePosition->Top() + btnChoosePosition->Height()});
    // Popup takes screen coordinates, so the corner is converted from the group box's client area.
    pmTextPos->Popup(corner.x, corner.y);
}

void TLMTSEditorWndClass::TextPositionChanged(ui::Component& sender)
{
    // The chosen item is checked before the render, so GetFramedEffects reads it.
    dynamic_cast<ui::MenuItem&>(sender).SetChecked(true);
    DoRenderFramePreview(sender);
}

void TLMTSEditorWndClass::stTextFontChooseClick(ui::Component& sender)
{
    // The preview changes only when the font dialog is accepted.
    if (FontDialog->Execute(Handle()))
        DoRenderFramePreview(sender);
}

void TLMTSEditorWndClass::memoPhotoNotesKeyPress(ui::Control&, char& key)
{
    // Ctrl+A without Alt or Shift selects all of the note. Setting key to 0 swallows the character
    // so it does not reach the memo.
    if (KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU) && !KeyIsDown(VK_SHIFT) && KeyIsDown('A')) {
        memoPhotoNotes->SelectAll();
        key = 0;
    }
}

// ---- Resets and the frame --------------------------------------------------------------------------------

void TLMTSEditorWndClass::btnResetImageEffectsClick(ui::Component* sender)
{
    // Raised so that none of the six resets below renders on its own. It is lowered without a
    // guard, so an exception would leave rendering off.
    RenderSuppressed = true;
    trackBrightness->SetPosition(0);
    trackContrast->SetPosition(0);
    trackSaturation->SetPosition(0);
    cbSepia->SetChecked(false);
    cbEmboss->SetChecked(false);
    cbColorNoise->SetChecked(false);
    RenderSuppressed = false;
    // A null sender skips the render. ResetSinglePhotoPage uses this because its LoadCurrentPhoto
    // renders afterwards.
    if (sender)
        DoRenderFramePreview(*sender);
}

void TLMTSEditorWndClass::ResetSinglePhotoPage()
{
    ClipDragging = false;
    btnEdit->SetCaption(Messages[6]);
    // A placeholder photo from the frameset folder stands in until the user opens one.
    CurrentPhotoPath = FramesetDir + "nophoto.png";
    memoPhotoNotes->SetText(WrapText(Messages[16], NoteWrapColumn));
    // The zoom and rotation sliders return to fixed default positions.
    trackZoom->SetPosition(20);
    trackRotation->SetPosition(4);
    ui::Font& font = FontDialog->GetFont();
    font.SetName("Arial");
    font.SetColor(ui::clWindowText);
    font.SetSize(14);
    font.SetStyle(ui::fsItalic);
    // Passing null resets the effects without a render of its own.
    btnResetImageEffectsClick(nullptr);
    // Sets a marker value that the orientation comparison in LoadCurrentPhoto checks against.
    LastOrientation = NoOrientation;
    // Loaded last, so its single render reflects every default set above.
    LoadCurrentPhoto();
}

void TLMTSEditorWndClass::OfferFrameTextPosition(ui::MenuItem* fallback)
{
    // A frame whose TextHold is (-1, -1) offers no "Photo Frame" text place, so that menu item is
    // disabled.
    PhotoFrame1->SetEnabled(!(CurrentFrame.TextHold.Left == -1 && CurrentFrame.TextHold.Top == -1));
    // A checked item that has just been disabled hands its check to the fallback, so the note
    // keeps a position.
    if (!PhotoFrame1->Enabled() && PhotoFrame1->Checked())
        fallback->SetChecked(true);
}

void TLMTSEditorWndClass::SelectFrame(const std::string& name)
{
    LoadPhotoFrame(name, CurrentFrame);
    // The cached frame image belongs to the old frame, so it is dropped for ComposePage to fetch
    // again.
    FrameImage.Drop();
    // This path falls back to "Middle Center" and does not reload the photo.
    OfferFrameTextPosition(MiddleCenter1);
}

void TLMTSEditorWndClass::btnSingleFrameChooseClick(ui::Component&)
{
    int result = ui::mrNone;
    {
        // The shade lives only while the browser is open and is hidden before any repaint or load.
        const ShadeShown shade(*this);
        result = FrameBrowserWindow->ShowModal();
    }
    // Any result other than OK leaves the current frame unchanged.
    if (result != ui::mrOk)
        return;
    // The editor repaints where the browser and the shade were.
    ui::App().ProcessMessages();
    const ui::ListBox& frames = *FrameBrowserWindow->lbFrames;
    // The frame is taken by the name selected in the browser's list.
    LoadPhotoFrame(frames.Items(frames.ItemIndex()), CurrentFrame);
    FrameImage.Drop();
    // Through the browser a dropped "Photo Frame" falls back to "Top Left".
    OfferFrameTextPosition(TextPositionItems.front());
    const BusyCursorScope busy;
    // Reloading re-checks the photo against the new frame's orientation and then renders the
    // preview.
    LoadCurrentPhoto();
}

} // namespace lumetta
