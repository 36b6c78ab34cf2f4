// Loads picture files through the programs' own loading, for the hostile picture test: each file
// of FOLDER whose name sorts after AFTER (all of them without AFTER), in the order of their names,
// as a photo (LoadPaddedPhoto, landscape) and as a frame image (LoadFrameImage, the frame folder
// being FOLDER). It writes a line before the loads and one after them, straight to its standard
// output, so that a crash leaves the name of the file it crashed on last:
//   > NAME
//   = NAME STATUS WIDTH HEIGHT FRAMEWIDTH FRAMEHEIGHT DECLAREDWIDTH DECLAREDHEIGHT PEAK
// STATUS is LastPhotoStatus, WIDTH x HEIGHT the padded photo's canvas; the frame image's size and
// the size the header declares are 0 x 0 where there is none; PEAK is the larger of the peak
// working set and the peak commit so far, in bytes.
// Usage: lmt_decode_probe FOLDER [AFTER]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/GlobalConsts.h"
#include "shared/GlobalGraphics.h"

namespace {

void Say(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Fields(std::initializer_list<unsigned long long> values)
{
    std::string text;
    for (const unsigned long long value : values)
        text.append(" ").append(std::to_string(value));
    return text;
}

unsigned long long PeakMemory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // A crash ends the process at once with its exception code: no crash dialog, no debugger
    // (Wine starts its debugger whatever the error mode says).
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* exception) -> LONG {
        TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
        return EXCEPTION_EXECUTE_HANDLER;
    });
    std::string folder = argv[1];
    folder += '\\';
    const std::string after = argc > 2 ? argv[2] : "";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string() > after)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());

    lumetta::FramesetDir = folder;
    for (const std::string& name : names) {
        Say("> " + name);
        // The photo goes before the frame image comes, so that each load's peak is its own.
        auto photo = lumetta::LoadPaddedPhoto(folder + name, false);
        const Gdiplus::Status status = lumetta::LastPhotoStatus;
        const std::uint32_t width = photo->Width(), height = photo->Height();
        photo.reset();
        lumetta::TPhotoFrame frame;
        frame.Filename = name;
        const ui::GpBitmapPtr frameImage = lumetta::LoadFrameImage(frame);
        const auto declared = lumetta::DeclaredImageFileSize(folder + name).value_or(lumetta::DeclaredSize{});
        Say("= " + name + Fields({static_cast<unsigned long long>(status), width, height,
                                  frameImage ? frameImage->GetWidth() : 0u, frameImage ? frameImage->GetHeight() : 0u,
                                  declared.Width, declared.Height, PeakMemory()}));
    }
    return 0;
}
