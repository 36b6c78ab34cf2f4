// The renders of the agent's start: how many run at once, and what the GUI thread gets back.
#include "agent/AgentRenderPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FramedPhotoTestSupport.h"
#include "ImageBytes.h"
#include "ImageSupport.h"
#include "shared/GlobalGraphics.h"
#include "shared/GlobalPhotoSet.h"

using namespace lumetta;

namespace {

TEST(StartRenders, WorkersBoundByCoresAndMemory)
{
    // 1 GiB less the agent's own 256 MiB holds four renders of a phone's 24-megapixel JPEG at their peak.
    const std::uint64_t typical = TypicalPhotoRenderPeak();
    EXPECT_EQ(typical, 8 * MiB + 6u * 24'000'000 + RenderOverheadBytes);
    EXPECT_EQ(RenderMemoryBudget(16384 * MiB), 768 * MiB);
    EXPECT_EQ(RenderMemoryBudget(500 * MiB), 500 * MiB); // no more than is free
    EXPECT_EQ(RenderWorkerCount(16, 768 * MiB), 4u);
    EXPECT_EQ(RenderWorkerCount(16, 4 * typical - 1), 3u);
    EXPECT_EQ(RenderWorkerCount(2, 768 * MiB), 2u);
    EXPECT_EQ(RenderWorkerCount(8, 0), 1u); // never none
    EXPECT_EQ(RenderWorkerCount(0, 768 * MiB), 1u);
    for (unsigned cores : {1u, 8u, 64u, 1024u})
        EXPECT_LE(RenderWorkerCount(cores, RenderMemoryBudget(UINT64_MAX)) * typical + AgentOwnReserve,
                  AgentWorkingSetLimit)
            << cores;
    EXPECT_EQ(MachineRenderWorkerCount(1), 1u);
}

DeclaredPicture Declared(std::uint64_t width, std::uint64_t height, StoredPixels pixels, std::uint64_t framePixels = 0)
{
    return {{width, height, framePixels}, pixels};
}

TEST(StartRenders, PeakCountsTheFileTheDecodersBuffersAndTheCopy)
{
    constexpr std::uint64_t file = 10 * MiB, pixels = 24'000'000;
    // Read in place: the decoder's 24 bits and the bitmap's, beside the picture's making.
    EXPECT_EQ(PhotoRenderPeak(Declared(6000, 4000, {PictureFormat::Jpeg, 3, 24, false, 0, 1, 0, file})),
              file + 6 * pixels + RenderOverheadBytes);
    // 32-bit colour made 24-bit in its own rows: 16-bit RGBA kept by the decoder and the bitmap.
    EXPECT_EQ(PhotoRenderPeak(Declared(6000, 4000, {PictureFormat::Png, 4, 64, false, 0, 1, 0, file})),
              file + (8 + 4) * pixels + RenderOverheadBytes);
    // A compressed TIFF strip of 100 rows kept decoded and raw; a 32-bit bitmap.
    EXPECT_EQ(PhotoRenderPeak(Declared(6000, 4000, {PictureFormat::Tiff, 4, 32, false, 8, 1, 600'000, file})),
              file + 2 * 4 * 600'000 + 4 * pixels + RenderOverheadBytes);
    // Every image of an animation a byte a pixel.
    EXPECT_EQ(PhotoRenderPeak(Declared(2000, 2000, {PictureFormat::Gif, 1, 8, true, 0, 10, 0, file}, 40'000'000)),
              file + 40'000'000 + 4 * 4'000'000 + RenderOverheadBytes);
    // Copied: palette indices kept by the decoder and the bitmap, beside our 24-bit plane.
    EXPECT_EQ(PhotoRenderPeak(Declared(6000, 4000, {PictureFormat::Png, 1, 8, true, 0, 1, 0, file})),
              file + (1 + 1 + 3) * pixels + DecodeOverheadBytes);
    // A small copied photo peaks while the picture is made from the copy.
    EXPECT_EQ(PhotoRenderPeak(Declared(640, 480, {PictureFormat::Bmp, 1, 8, true, 0, 1, 0, 300'000})),
              3 * 640 * 480 + RenderOverheadBytes);
    // Refused before decoding: the overhead alone.
    EXPECT_EQ(PhotoRenderPeak(Declared(16384, 16385, {PictureFormat::Jpeg, 3, 24, false, 0, 1, 0, file})),
              RenderOverheadBytes);
    EXPECT_EQ(PhotoRenderPeak(Declared(0, 4000, {PictureFormat::Jpeg, 3, 24, false, 0, 1, 0, file})),
              RenderOverheadBytes);
}

TEST(StartRenders, StoredSetPeakFromThePhotoHeader)
{
    const test::TempFolder folder;
    const std::string jpeg = test::HeaderOnlyJpeg(6000, 4000);
    folder.Write("photo.jpg", jpeg);
    TPhotoSetSettings set;
    set.Effects.PhotoFile = folder.Dir() + "photo.jpg";
    EXPECT_EQ(PhotoSetRenderPeak(set), jpeg.size() + 6u * 24'000'000 + RenderOverheadBytes);
    set.Effects.PhotoFile = folder.Dir() + "missing.jpg";
    EXPECT_EQ(PhotoSetRenderPeak(set), RenderOverheadBytes);
}

// Renders that take a while and count how many run at once.
struct Concurrency {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    TPhotoSetRenderPool::Render Render(int side, bool raise = false)
    {
        return [this, side, raise] {
            most = std::max(most.load(), ++now);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            --now;
            LastPhotoStatus = side == 2 ? Gdiplus::FileNotFound : Gdiplus::Ok;
            if (raise)
                throw std::runtime_error("render failed");
            return ui::GpBitmapPtr(new Gdiplus::Bitmap(side, side, PixelFormat32bppARGB));
        };
    }
};

TEST(StartRenders, ResultsComeInOrderWithFailureAndStatus)
{
    Concurrency c;
    TPhotoSetRenderPool pool(3, 1792 * MiB);
    for (int side = 1; side <= 8; ++side)
        pool.Add(c.Render(side, side == 5), RenderOverheadBytes);
    for (int side = 1; side <= 8; ++side) {
        TRenderedPhotoSet rendered = pool.Take();
        EXPECT_EQ(rendered.PhotoStatus, side == 2 ? Gdiplus::FileNotFound : Gdiplus::Ok) << side;
        if (side == 5) {
            EXPECT_FALSE(rendered.Image);
            EXPECT_THROW(std::rethrow_exception(rendered.Failure), std::runtime_error);
        } else {
            ASSERT_TRUE(rendered.Image) << side;
            EXPECT_EQ(rendered.Image->GetWidth(), static_cast<UINT>(side));
        }
    }
    EXPECT_LE(c.most, 3);
}

TEST(StartRenders, OnlyARenderThatRanOutOfMemoryDecodingIsTriedAgain)
{
    const auto rendered = [](Gdiplus::Status status, std::exception_ptr failure = nullptr) {
        return TRenderedPhotoSet{nullptr, status, std::move(failure)};
    };
    const std::exception_ptr noMemory = std::make_exception_ptr(std::bad_alloc());
    const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("no frame"));
    constexpr std::uint64_t decoded = 300 * MiB;
    EXPECT_TRUE(RanOutOfMemory(rendered(Gdiplus::OutOfMemory), decoded));
    EXPECT_TRUE(RanOutOfMemory(rendered(Gdiplus::Ok, noMemory), decoded));
    // Refused by its size before decoding, or a file that is not there: the same again.
    EXPECT_FALSE(RanOutOfMemory(rendered(Gdiplus::OutOfMemory), RenderOverheadBytes));
    EXPECT_FALSE(RanOutOfMemory(rendered(Gdiplus::Ok, other), decoded));
    EXPECT_FALSE(RanOutOfMemory(rendered(Gdiplus::Ok), decoded));
}

TEST(StartRenders, RendersThatDoNotFitTheBudgetTogetherRunOneByOne)
{
    Concurrency c;
    TPhotoSetRenderPool pool(4, 1000 * MiB);
    for (int i = 0; i < 4; ++i)
        pool.Add(c.Render(1), 501 * MiB);   // two would pass the budget
    pool.Add(c.Render(1), 2000 * MiB);      // one alone may pass it
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pool.Take().Image);
    EXPECT_EQ(c.most, 1);
}

} // namespace
