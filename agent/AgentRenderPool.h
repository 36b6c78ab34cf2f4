#pragma once
// The pictures of the stored photo sets, made at the agent's start on a few worker threads so that
// large photos decode side by side, and handed to the GUI thread in the order they were asked
// for. Only pictures are made here: windows, menus, commands and the registry stay on the GUI
// thread, which takes each picture over and opens its window.
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "shared/GlobalImageHeader.h"
#include "ui/GdiPlus.h"

namespace lumetta {

inline constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
// The agent's working set stays below this however many sets are stored, unless one photo alone
// needs more: such a render runs by itself.
inline constexpr std::uint64_t AgentWorkingSetLimit = 1024 * MiB;
// Kept from the limit for the agent itself: code, heaps, frame images, and the finished pictures
// that wait for their windows.
inline constexpr std::uint64_t AgentOwnReserve = 256 * MiB;

// What a render holds at its peak, fitted to the peak working set of single renders under Wine
// (photos of 3000 x 2000 and 6000 x 4000 in every format and depth the platform decodes):
// - the photo file's bytes, read whole; the decoder reads them from that one copy and keeps them
//   as long as the photo is decoded;
// - what the platform's decoder keeps beside its bitmap, and the bitmap (DecodedPhotoBuffers);
// - a photo whose bitmap is 24-bit is read in place and stays decoded while the picture is made;
//   any other is copied to a 24-bit plane of our own, a band at a time, before its decoded
//   bitmap goes;
// - whatever the photo: the frame image, the scaled clip with its effects and the picture, and
//   the decoder's own needs beside its buffers.
inline constexpr std::uint64_t CopiedPhotoBytesPerPixel = 3;
inline constexpr std::uint64_t RenderOverheadBytes = 16 * MiB;
inline constexpr std::uint64_t DecodeOverheadBytes = 6 * MiB; // with one band of the copy

// What the platform's decoder makes of a picture: what it keeps beside its bitmap while the
// picture is decoded, and the bits of a pixel of the bitmap.
struct DecodedPhotoBuffers {
    std::uint64_t DecoderBytes = 0;
    std::uint32_t BitmapBits = 32;
    // 24-bit colour is read where it lies, 32-bit colour packed to 24 bits in its own rows.
    bool ReadInPlace() const { return BitmapBits == 24 || BitmapBits == 32; }
    bool operator==(const DecodedPhotoBuffers&) const = default;
};
DecodedPhotoBuffers DecodedBuffersOf(const DeclaredPicture& picture);

// Peak memory of rendering a picture its header declares. A photo that is refused before it is
// decoded costs only the overhead.
std::uint64_t PhotoRenderPeak(const DeclaredPicture& picture);
// The photo the workers are counted for: a phone's 24-megapixel JPEG of 8 MiB.
std::uint64_t TypicalPhotoRenderPeak();

// Memory the renders may take together: what the limit leaves, and no more than is free now.
std::uint64_t RenderMemoryBudget(std::uint64_t availablePhysical);
// Workers for the start's renders: no more than the cores, nor than the budget holds renders of
// typical photos at their peak; at least one.
unsigned RenderWorkerCount(unsigned cores, std::uint64_t memoryBudget);
// The count for this machine as it is now; a non-zero `cap` can only lower it.
unsigned MachineRenderWorkerCount(unsigned cap = 0);
// The memory budget for this machine as it is now.
std::uint64_t MachineRenderMemoryBudget();

struct TPhotoSetSettings;
// The peak of rendering a stored set, judged before any decoding by what its photo file's header
// declares: the overhead alone for a photo that is refused before decoding.
std::uint64_t PhotoSetRenderPeak(const TPhotoSetSettings& set);

// One set's picture as its worker left it.
struct TRenderedPhotoSet {
    ui::GpBitmapPtr Image;                     // null when the render raised
    Gdiplus::Status PhotoStatus = Gdiplus::Ok; // the worker's LastPhotoStatus after the render
    std::exception_ptr Failure;                // what the render raised
};

// Whether a render that was to decode its photo (of a peak above the overhead alone) ran out of
// memory: its photo's load said so, or the render raised std::bad_alloc. Beside other renders
// memory may run out where one render alone has enough.
bool RanOutOfMemory(const TRenderedPhotoSet& rendered, std::uint64_t peakBytes);

class TPhotoSetRenderPool {
public:
    using Render = std::function<ui::GpBitmapPtr()>;

    // Up to `workers` threads, started as renders are added. A render starts, in the order of Add,
    // when its peak fits into `memoryBudget` beside the renders running, or when none runs.
    // Finished pictures that the GUI thread has not taken yet hold back further renders once there
    // are twice as many as workers.
    TPhotoSetRenderPool(unsigned workers, std::uint64_t memoryBudget);
    // Renders not yet started are dropped; running ones finish first.
    ~TPhotoSetRenderPool();
    TPhotoSetRenderPool(const TPhotoSetRenderPool&) = delete;
    TPhotoSetRenderPool& operator=(const TPhotoSetRenderPool&) = delete;

    void Add(Render render, std::uint64_t peakBytes);
    // The result of the next render in the order of Add, once it is done. Blocks without taking
    // up messages, so that no command runs in the middle of the start. Only as often as Add.
    TRenderedPhotoSet Take();

private:
    struct Job {
        Render render;
        std::uint64_t peak = 0;
        bool done = false;
        TRenderedPhotoSet result;
    };

    void Work();
    bool Startable() const;

    const unsigned workers_;
    const std::uint64_t budget_;
    const std::size_t lookahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;    // every job added; a taken one is left empty
    std::size_t next_ = 0;    // the next job a worker starts
    std::size_t taken_ = 0;   // the next job Take hands over
    std::uint64_t running_ = 0; // the peaks of the renders running
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

} // namespace lumetta
