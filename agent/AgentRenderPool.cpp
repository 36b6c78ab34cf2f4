#include "AgentRenderPool.h"

#include <objbase.h>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "shared/GlobalConsts.h"
#include "shared/GlobalGraphics.h"
#include "shared/GlobalImageHeader.h"
#include "shared/GlobalPhotoSet.h"

namespace lumetta {

namespace {

// GDI+ may decode through COM codecs: each worker joins the multithreaded apartment for its life.
class ComApartment {
public:
    ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (joined_)
            CoUninitialize();
    }

private:
    bool joined_;
};

TRenderedPhotoSet RunRender(const TPhotoSetRenderPool::Render& render)
{
    TRenderedPhotoSet result;
    try {
        result.Image = render();
    } catch (...) {
        result.Failure = std::current_exception();
    }
    result.PhotoStatus = LastPhotoStatus;
    return result;
}

} // namespace

std::uint64_t RenderMemoryBudget(std::uint64_t availablePhysical)
{
    return std::min(AgentWorkingSetLimit - AgentOwnReserve, availablePhysical);
}

unsigned RenderWorkerCount(unsigned cores, std::uint64_t memoryBudget)
{
    const std::uint64_t fit = memoryBudget / TypicalPhotoRenderPeak();
    return static_cast<unsigned>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(cores, fit)));
}

std::uint64_t MachineRenderMemoryBudget()
{
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    return RenderMemoryBudget(GlobalMemoryStatusEx(&memory) ? memory.ullAvailPhys : 0);
}

unsigned MachineRenderWorkerCount(unsigned cap)
{
    const unsigned count = RenderWorkerCount(std::thread::hardware_concurrency(), MachineRenderMemoryBudget());
    return cap > 0 ? std::min(count, cap) : count;
}

DecodedPhotoBuffers DecodedBuffersOf(const DeclaredPicture& picture)
{
    const StoredPixels& stored = picture.Pixels;
    const std::uint64_t pixels = picture.Size.Width * picture.Size.Height;
    const std::uint32_t bits = stored.BitsPerPixel;
    const auto bytes = [](std::uint64_t count, std::uint64_t bitsEach) { return (count * bitsEach + 7) / 8; };
    // The platform's bitmap keeps the stored bits of 24-bit colour and, where the decoder hands
    // them on, of indices of 1, 4 or 8 bits and of a BMP's 16-bit colour; else it is 32-bit colour.
    const bool colour = stored.Channels == 3 && bits == 24 && !stored.Palette;
    const bool palette = stored.Palette && (bits == 1 || bits == 4 || bits == 8);
    const bool grey = stored.Channels == 1 && !stored.Palette && (bits == 1 || bits == 8);
    const auto bitmap = [&](bool keepsBits) { return colour || keepsBits ? bits : 32u; };
    switch (stored.Format) {
    case PictureFormat::Jpeg:
        // Kept in its components: grey as indices, CMYK made 32-bit colour.
        return {bytes(pixels, bits), bitmap(grey && bits == 8)};
    case PictureFormat::Png: {
        // Kept as stored, grey of more than one bit made 32-bit colour. Grey with alpha, and grey
        // or colour with a transparency chunk, are widened to colour with alpha of their depth
        // (8 bits at least); a palette with one keeps its indices. Either way the bitmap is 32-bit
        // colour with alpha.
        const std::uint32_t depth = std::max<std::uint32_t>(8, bits / std::max<std::uint32_t>(1, stored.Channels));
        if (stored.Channels == 2 || stored.Transparency)
            return {bytes(pixels, stored.Palette ? bits : 4 * depth), 32};
        return {bytes(pixels, bits), bitmap(palette || (grey && bits == 1))};
    }
    case PictureFormat::Bmp: {
        // Run lengths are decoded to 32-bit colour; 16 bits stay 16 unless their masks are given.
        constexpr std::uint32_t none = 0, bitFields = 3;
        if (stored.Compression != none && stored.Compression != bitFields)
            return {bytes(pixels, 32), 32};
        return {bytes(pixels, bits), bitmap(palette || (bits == 16 && stored.Compression == none))};
    }
    case PictureFormat::Tiff: {
        // One strip or tile kept decoded, and as much again read raw where it is compressed.
        constexpr std::uint32_t none = 1;
        return {bytes(stored.ChunkPixels, bits) * (stored.Compression == none ? 1 : 2), bitmap(palette || grey)};
    }
    case PictureFormat::Gif:
        // Every image a byte a pixel; an animation's bitmap is 32-bit colour.
        return {picture.Size.FramePixels, stored.Images > 1 ? 32u : 8u};
    default:
        // Icons and metafiles: 32-bit colour on both sides.
        return {bytes(pixels, 32), 32};
    }
}

std::uint64_t PhotoRenderPeak(const DeclaredPicture& picture)
{
    if (DeclaredPhotoStatus(picture.Size) != Gdiplus::Ok)
        return RenderOverheadBytes;
    const DecodedPhotoBuffers decoded = DecodedBuffersOf(picture);
    const std::uint64_t pixels = picture.Size.Width * picture.Size.Height;
    const std::uint64_t held = picture.Pixels.FileBytes + decoded.DecoderBytes + (pixels * decoded.BitmapBits + 7) / 8;
    if (decoded.ReadInPlace())
        return held + RenderOverheadBytes;
    // The copy's peak, or the picture made from the copy once the decoded photo has gone.
    const std::uint64_t copy = CopiedPhotoBytesPerPixel * pixels;
    return std::max(held + copy + DecodeOverheadBytes, copy + RenderOverheadBytes);
}

std::uint64_t TypicalPhotoRenderPeak()
{
    constexpr std::uint32_t width = 6000, height = 4000;
    constexpr std::uint64_t fileBytes = 8 * MiB;
    return PhotoRenderPeak({{width, height}, {PictureFormat::Jpeg, 3, 24, false, 0, 1, 0, fileBytes}});
}

std::uint64_t PhotoSetRenderPeak(const TPhotoSetSettings& set)
{
    const std::optional<DeclaredPicture> picture = DeclaredImageFile(set.Effects.PhotoFile);
    return picture ? PhotoRenderPeak(*picture) : RenderOverheadBytes;
}

bool RanOutOfMemory(const TRenderedPhotoSet& rendered, std::uint64_t peakBytes)
{
    if (peakBytes <= RenderOverheadBytes)
        return false; // refused before decoding, or not there: no memory to blame
    if (rendered.PhotoStatus == Gdiplus::OutOfMemory)
        return true;
    if (!rendered.Failure)
        return false;
    try {
        std::rethrow_exception(rendered.Failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

TPhotoSetRenderPool::TPhotoSetRenderPool(unsigned workers, std::uint64_t memoryBudget)
    : workers_(std::max(1u, workers)), budget_(memoryBudget), lookahead_(2 * std::size_t{std::max(1u, workers)})
{
}

TPhotoSetRenderPool::~TPhotoSetRenderPool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    threads_.clear(); // joins
}

void TPhotoSetRenderPool::Add(Render render, std::uint64_t peakBytes)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(render), peakBytes});
    }
    // One more worker with each render until there are enough: never more threads than renders.
    if (threads_.size() < workers_) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to spare: the workers there are do it, or Take does when there are none.
        }
    }
    changed_.notify_one();
}

TRenderedPhotoSet TPhotoSetRenderPool::Take()
{
    std::unique_lock lock(mutex_);
    if (taken_ >= jobs_.size())
        throw std::logic_error("no render left to take");
    if (threads_.empty()) {
        Job& job = jobs_[taken_++];
        next_ = taken_;
        lock.unlock();
        return RunRender(job.render);
    }
    changed_.wait(lock, [this] { return jobs_[taken_].done; });
    TRenderedPhotoSet result = std::move(jobs_[taken_].result);
    ++taken_;
    lock.unlock();
    changed_.notify_all(); // the lookahead moved on
    return result;
}

bool TPhotoSetRenderPool::Startable() const
{
    if (next_ >= jobs_.size() || next_ >= taken_ + lookahead_)
        return false;
    return running_ == 0 || jobs_[next_].peak <= budget_ - std::min(budget_, running_);
}

void TPhotoSetRenderPool::Work()
{
    const ComApartment apartment;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || Startable(); });
        if (stopping_)
            return;
        Job& job = jobs_[next_++];
        const Render render = std::move(job.render);
        running_ += job.peak;
        lock.unlock();
        TRenderedPhotoSet result = RunRender(render);
        lock.lock();
        running_ -= job.peak;
        job.result = std::move(result);
        job.done = true;
        changed_.notify_all();
    }
}

} // namespace lumetta
