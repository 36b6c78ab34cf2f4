#include "GdiPlus.h"

#include <algorithm>
#include <vector>

#include "Handles.h"

namespace ui {

GdiPlusSession::GdiPlusSession()
{
    Gdiplus::GdiplusStartupInput input;
    status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiPlusSession::~GdiPlusSession()
{
    if (status_ == Gdiplus::Ok)
        Gdiplus::GdiplusShutdown(token_);
}

GdiPlusSession& GdiPlusSession::Instance()
{
    static GdiPlusSession session;
    return session;
}

std::optional<CLSID> FindImageEncoder(std::wstring_view mimeType)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0)
        return std::nullopt;
    // The codec records and the texts they point to share one block.
    std::vector<std::uint8_t> block(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && mimeType == codecs[i].MimeType)
            return codecs[i].Clsid;
    }
    return std::nullopt;
}

std::wstring WideFromAnsi(std::string_view text)
{
    if (text.empty())
        return {};
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

namespace {

// The text faces text falls back to first, in order.
constexpr const wchar_t* LastResortFaces[] = {L"Segoe UI", L"Tahoma", L"Arial", L"Microsoft Sans Serif",
                                              L"Verdana", L"Liberation Sans", L"DejaVu Sans"};

int CALLBACK CollectSymbolFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces)
{
    if (font->lfCharSet == SYMBOL_CHARSET)
        reinterpret_cast<std::vector<std::wstring>*>(faces)->emplace_back(font->lfFaceName);
    return 1;
}

// The family that text falls back to, asked for once: the generic sans-serif family, or where there
// is none (a system without the usual fonts) the last resort; empty only without any text font.
const std::wstring& FallbackFamilyName()
{
    static const std::wstring name = [] {
        WCHAR text[LF_FACESIZE] = {};
        Gdiplus::GpFontFamily* generic = nullptr;
        // The platform keeps the generic family for the process.
        if (Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&generic) == Gdiplus::Ok && generic &&
            Gdiplus::DllExports::GdipGetFamilyName(generic, text, LANG_NEUTRAL) == Gdiplus::Ok)
            return std::wstring(text);
        return LastResortFamily(InstalledFamilies());
    }();
    return name;
}

// GDI+ breaks lines at LF; some renderers draw the CR of a CR LF as a box of its own, so it is
// left out. An empty line before a break (the first line included) carries one space, which
// draws nothing and keeps renderers that drop an empty line from doing so.
std::wstring LinesForDrawing(std::string_view text)
{
    const std::wstring wide = WideFromAnsi(text);
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n')
            continue;
        if (wide[i] == L'\n' && (out.empty() || out.back() == L'\n'))
            out += L' ';
        out += wide[i];
    }
    return out;
}

} // namespace

Gdiplus::Status DrawImageKeepingEdges(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const Gdiplus::RectF& dest,
                                      const Gdiplus::RectF& source)
{
    // Mirroring at the edges makes every sample beyond them a copy of the pixels just inside.
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    return graphics.DrawImage(&image, dest, source.X, source.Y, source.Width, source.Height, Gdiplus::UnitPixel,
                              &attributes, nullptr, nullptr);
}

Gdiplus::Status DrawImageKeepingEdges(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const Gdiplus::RectF& dest)
{
    return DrawImageKeepingEdges(graphics, image, dest,
                                 Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(image.GetWidth()),
                                                static_cast<Gdiplus::REAL>(image.GetHeight())));
}

std::vector<InstalledFamily> InstalledFamilies()
{
    std::vector<std::wstring> symbolFaces;
    {
        const MemoryDC dc(CreateCompatibleDC(nullptr));
        // Every family once for each character set it offers.
        LOGFONTW every{};
        every.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc.Get(), &every, CollectSymbolFace, reinterpret_cast<LPARAM>(&symbolFaces), 0);
    }
    std::vector<InstalledFamily> families;
    const Gdiplus::InstalledFontCollection installed;
    const INT count = installed.GetFamilyCount();
    std::vector<Gdiplus::FontFamily> listed(static_cast<std::size_t>(std::max(count, 0)));
    INT found = 0;
    if (count <= 0 || installed.GetFamilies(count, listed.data(), &found) != Gdiplus::Ok)
        return families;
    for (INT i = 0; i < found; ++i) {
        WCHAR name[LF_FACESIZE] = {};
        if (listed[i].GetFamilyName(name) != Gdiplus::Ok)
            continue;
        const bool symbol = std::any_of(symbolFaces.begin(), symbolFaces.end(),
                                        [&](const std::wstring& face) { return lstrcmpiW(face.c_str(), name) == 0; });
        families.push_back({name, symbol});
    }
    return families;
}

std::wstring LastResortFamily(const std::vector<InstalledFamily>& installed)
{
    const auto named = [&](const wchar_t* face) {
        return std::find_if(installed.begin(), installed.end(), [face](const InstalledFamily& family) {
            return !family.symbol && lstrcmpiW(family.name.c_str(), face) == 0;
        });
    };
    for (const wchar_t* face : LastResortFaces)
        if (const auto found = named(face); found != installed.end())
            return found->name;
    const auto text = std::find_if(installed.begin(), installed.end(),
                                   [](const InstalledFamily& family) { return !family.symbol; });
    return text == installed.end() ? std::wstring() : text->name;
}

std::unique_ptr<Gdiplus::FontFamily> FontFamilyOrSansSerif(std::string_view name)
{
    auto family = std::make_unique<Gdiplus::FontFamily>(WideFromAnsi(name).c_str());
    if (family->IsAvailable())
        return family;
    return std::make_unique<Gdiplus::FontFamily>(FallbackFamilyName().c_str());
}

Gdiplus::Status DrawTextLines(Gdiplus::Graphics& graphics, std::string_view text, const Gdiplus::Font& font,
                              const Gdiplus::RectF& layout, const Gdiplus::StringFormat& format,
                              const Gdiplus::Brush& brush)
{
    const std::wstring lines = LinesForDrawing(text);
    return graphics.DrawString(lines.c_str(), static_cast<INT>(lines.size()), &font, layout, &format, &brush);
}

} // namespace ui
