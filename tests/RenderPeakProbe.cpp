// Renders one photo set in this fresh process, as a render worker of the agent does, and writes
// into RESULT the status of the photo's load ("status N") and how far the working set rose above
// where it stood before the render ("peak BYTES"). The render cost tests start it.
//   lmt_render_peak FRAME-FOLDER PHOTO RESULT
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <fstream>
#include <string>

#include "shared/GlobalConsts.h"
#include "shared/GlobalGraphics.h"
#include "shared/GlobalPhotoSet.h"

namespace {

PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return memory;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    lumetta::FramesetDir = std::string(argv[1]) + "\\";
    lumetta::TPhotoSetSettings set;
    set.Effects.PhotoFile = argv[2];
    set.Effects.PhotoNotes = "Summer by the lake";
    set.Clip = {0.1, 0.1, 0.8, 0.8};
    const SIZE_T before = Memory().WorkingSetSize;
    const ui::GpBitmapPtr picture = lumetta::RenderPhotoSet(set);
    const SIZE_T peak = Memory().PeakWorkingSetSize;
    std::ofstream(argv[3]) << "status " << lumetta::LastPhotoStatus << "\npeak " << (peak > before ? peak - before : 0)
                           << "\n";
    return 0;
}
