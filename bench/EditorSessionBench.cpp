// One editor session with a large photo, driven from outside as a user drives it, with the
// working sets of the editor and of the agent it starts sampled all the while
// (bench/editor-session-bench runs it).
//   EditorSessionBench EDITOR PHOTO
//       stores no set, points InstallDir at EDITOR's folder, starts EDITOR -open PHOTO, then:
//       changes sliders, Done and Enter (a set is placed), My Desktop Photos, New Photo, My
//       Desktop Photos, Edit Photo, Apply; then stores a set of the same photo on a frame of the
//       other orientation and steps to it and back. Prints one line per step, "step NAME EDITOR
//       AGENT EDITORPEAK": the largest working sets seen during the step and the editor's peak
//       working set so far (bytes); then "peak BYTES", the editor's peak over the session. Ends
//       both programs; exits with 1 when a step did not come about. The product's registry key
//       is the caller's to keep.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProcessTestSupport.h"
#include "shared/CopyDataCommand.h"
#include "shared/GlobalConsts.h"
#include "shared/GlobalPhotoSet.h"
#include "shared/GlobalRegistryAccess.h"

using namespace lumetta;
using lumetta::test::ShownChild;
using lumetta::test::TopLevelWindows;

namespace {

// How long one step may take at most: a large photo takes seconds to decode on a busy machine.
constexpr DWORD StepPatience = 120000;

bool WaitUntil(const std::function<bool()>& condition) { return test::WaitUntil(condition, StepPatience); }

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> ShownChildren(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(window, [](HWND child, LPARAM list) -> BOOL {
        if (IsWindowVisible(child))
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The shown child window of `className` under `point` of the window's client area, and where
// the point lies in it.
HWND ChildAt(HWND window, POINT point, const char* className, POINT* within = nullptr)
{
    ClientToScreen(window, &point);
    for (HWND child : ShownChildren(window)) {
        RECT place{};
        GetWindowRect(child, &place);
        if (ClassOf(child) == className && PtInRect(&place, point)) {
            if (within)
                *within = POINT{point.x - place.left, point.y - place.top};
            return child;
        }
    }
    return nullptr;
}

// Returns once the window's thread has handled what came before, twice with a pause between,
// so that a posted click that started meanwhile has ended as well.
void Settle(HWND window)
{
    for (int i = 0; i < 2; ++i) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, StepPatience, &result);
        Sleep(300);
    }
}

// The largest working set of each process seen while a step runs.
class Sampler {
public:
    explicit Sampler(DWORD editor) : editor_(Open(editor)), thread_([this] { Run(); }) {}
    ~Sampler()
    {
        stop_ = true;
        thread_.join();
        for (HANDLE process : {editor_, agent_.load()})
            if (process)
                CloseHandle(process);
    }
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    void WatchAgent(DWORD process)
    {
        if (!agent_.load())
            agent_ = Open(process);
    }
    // The step's largest working sets; the next step starts from here.
    std::pair<SIZE_T, SIZE_T> NextStep()
    {
        Sample();
        return {editorMax_.exchange(Counters(editor_).WorkingSetSize),
                agentMax_.exchange(Counters(agent_.load()).WorkingSetSize)};
    }
    SIZE_T EditorPeak() const { return Counters(editor_).PeakWorkingSetSize; }

private:
    static HANDLE Open(DWORD process) { return OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process); }
    static PROCESS_MEMORY_COUNTERS Counters(HANDLE process)
    {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (process)
            GetProcessMemoryInfo(process, &counters, sizeof counters);
        return counters;
    }
    static void Raise(std::atomic<SIZE_T>& max, SIZE_T value)
    {
        for (SIZE_T seen = max.load(); value > seen && !max.compare_exchange_weak(seen, value);) {
        }
    }
    void Sample()
    {
        Raise(editorMax_, Counters(editor_).WorkingSetSize);
        Raise(agentMax_, Counters(agent_.load()).WorkingSetSize);
    }
    void Run()
    {
        for (; !stop_; Sleep(5))
            Sample();
    }

    HANDLE editor_;
    std::atomic<HANDLE> agent_{nullptr};
    std::atomic<SIZE_T> editorMax_{0};
    std::atomic<SIZE_T> agentMax_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The middles of the navigation buttons and of the view page's arrows, as the editor lays them out.
constexpr POINT NewPhotoButton{96, 130};
constexpr POINT DesktopPhotosButton{96, 270};
constexpr POINT PreviousSetButton{176 + 84, 60 + 221};
constexpr POINT NextSetButton{176 + 628, 60 + 221};

// The user's hand on the editor's window.
class Hand {
public:
    Hand(const test::TestProgram& editor, HWND window) : editor_(editor), window_(window) {}

    // A push button by its caption.
    bool Click(const std::string& caption) const
    {
        HWND button = nullptr;
        if (!WaitUntil([&] { return (button = ShownChild(window_, caption)) != nullptr; }))
            return false;
        PostMessageA(button, BM_CLICK, 0, 0);
        return true;
    }
    // A navigation button, until the page shows the button with `shownAfter` as caption.
    bool Navigate(POINT middle, const std::string& shownAfter) const
    {
        POINT at{};
        HWND button = ChildAt(window_, middle, "UiCustomControl", &at);
        if (!button)
            return false;
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return WaitUntil([&] { return ShownChild(window_, shownAfter) != nullptr; });
    }
    // One of the view page's arrows, until it is disabled at the end of the list.
    bool Step(POINT arrow) const
    {
        HWND button = ChildAt(window_, arrow, "Button");
        if (!button)
            return false;
        PostMessageA(button, BM_CLICK, 0, 0);
        return WaitUntil([&] { return !IsWindowEnabled(button); });
    }
    // Each slider a few steps on, each step rendering the preview.
    void MoveSliders() const
    {
        for (HWND track : ShownChildren(window_)) {
            if (ClassOf(track) != TRACKBAR_CLASSA)
                continue;
            const WPARAM key = (GetWindowLongA(track, GWL_STYLE) & TBS_VERT) ? VK_DOWN : VK_RIGHT;
            for (int i = 0; i < 3; ++i) {
                PostMessageA(track, WM_KEYDOWN, key, 0);
                Settle(window_);
            }
        }
    }
    // Done, until the placement window shows.
    bool Done() const
    {
        return Click("Done! Place on the Desktop") && WaitUntil([&] { return PlacementWindow() != nullptr; });
    }
    // Enter in the placement window, until the editor shows again.
    bool Place() const
    {
        HWND placement = PlacementWindow();
        if (!placement)
            return false;
        PostMessageA(placement, WM_KEYDOWN, VK_RETURN, 0);
        return WaitUntil([&] { return IsWindowVisible(window_) != FALSE; });
    }

private:
    HWND PlacementWindow() const
    {
        const std::vector<HWND> shown = TopLevelWindows(editor_.Id(), "TLMTSEditorPreviewWndClass");
        return shown.empty() ? nullptr : shown[0];
    }

    const test::TestProgram& editor_;
    HWND window_;
};

// A set of the placed set's photo on a frame of the other orientation, stored after it in the
// registry's order: the view page has to load the photo for another canvas.
bool StoreSetOnOtherCanvas(const std::string& installDir, const std::string& photo)
{
    ui::StringList ids;
    ListRegSubKeys(HKEY_CURRENT_USER, PhotoSetsKey, &ids);
    if (ids.Count() != 1)
        return false;
    std::string frame;
    ReadRegString(HKEY_CURRENT_USER, PhotoSetKey(ids[0]), PhotoSetValue::Frame, frame);
    char orientation[32] = {};
    GetPrivateProfileStringA("FrameInfo", "Orientation", "", orientation, sizeof orientation,
                             (installDir + "Frameset\\" + frame).c_str());
    const std::string key = PhotoSetKey("{FFFFFFFF-FFFF-4FFF-8FFF-FFFFFFFFFFFF}");
    WriteRegString(HKEY_CURRENT_USER, key, PhotoSetValue::PhotoFile, photo, REG_SZ, true);
    WriteRegString(HKEY_CURRENT_USER, key, PhotoSetValue::Frame,
                   lstrcmpiA(orientation, "landscape") == 0 ? "classic_gallery.ini" : "metal_silver.ini", REG_SZ, true);
    return true;
}

// The agent the editor started, once the editor's window is up; null when either does not come up.
std::unique_ptr<test::TestProgram> WaitForAgentOf(const test::TestProgram& editor)
{
    if (!editor.WaitForMainWindow() || !WaitUntil([] { return FindAgentWindow() != nullptr; }))
        return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(FindAgentWindow(), &process);
    return std::make_unique<test::TestProgram>(process, FindAgentWindow);
}

using SessionSteps = std::vector<std::pair<const char*, std::function<bool()>>>;

// Each step in turn, with the largest working sets of the editor and the agent while it ran and
// the editor's peak so far: "step NAME EDITOR AGENT PEAK". 1 when a step did not come about.
int RunSteps(const SessionSteps& steps, HWND window, Sampler& sampler)
{
    for (const auto& [name, run] : steps) {
        if (!run()) {
            std::fprintf(stderr, "the step \"%s\" did not come about\n", name);
            return 1;
        }
        Settle(window);
        const auto [editorMax, agentMax] = sampler.NextStep();
        std::printf("step %s %llu %llu %llu\n", name, static_cast<unsigned long long>(editorMax),
                    static_cast<unsigned long long>(agentMax), static_cast<unsigned long long>(sampler.EditorPeak()));
        std::fflush(stdout);
    }
    return 0;
}

int RunSession(const std::string& editorExe, const std::string& photo)
{
    const std::string installDir = editorExe.substr(0, editorExe.find_last_of('\\') + 1);
    RegDeleteTreeA(HKEY_CURRENT_USER, PhotoSetsKey);
    WriteRegString(HKEY_CURRENT_USER, AppRegistryKey, "InstallDir", installDir, REG_SZ, true);

    // Ended in reverse order: the editor first, then the agent it started.
    std::unique_ptr<test::TestProgram> agent;
    test::TestProgram editor(editorExe, "-open \"" + photo + "\"", FindEditorWindow);
    if (!editor.Started()) {
        std::fprintf(stderr, "cannot start %s\n", editorExe.c_str());
        return 1;
    }
    Sampler sampler(editor.Id());
    agent = WaitForAgentOf(editor);
    const HWND window = editor.MainWindow();
    if (!agent || !window) {
        std::fprintf(stderr, "the editor or its agent did not come up\n");
        return 1;
    }
    sampler.WatchAgent(agent->Id());
    const Hand hand(editor, window);
    const auto agentFrames = [&] { return TopLevelWindows(agent->Id(), "TLMTWndClass"); };
    HWND shownFrame = nullptr;
    // A new or rewritten set is shown by a new window of the agent.
    const auto agentShowsAnother = [&] {
        const HWND before = shownFrame;
        return WaitUntil([&] {
            const std::vector<HWND> frames = agentFrames();
            if (frames.size() != 1 || frames[0] == before)
                return false;
            shownFrame = frames[0];
            return true;
        });
    };
    const SessionSteps steps{
        {"open", [] { return true; }},
        {"sliders", [&] {
             hand.MoveSliders();
             return true;
         }},
        {"done (placement window)", [&] { return hand.Done(); }},
        {"placed", [&] { return hand.Place() && agentShowsAnother(); }},
        {"my desktop photos", [&] { return hand.Navigate(DesktopPhotosButton, "Edit Photo"); }},
        {"new photo", [&] { return hand.Navigate(NewPhotoButton, "Done! Place on the Desktop"); }},
        {"my desktop photos again", [&] { return hand.Navigate(DesktopPhotosButton, "Edit Photo"); }},
        {"edit photo", [&] {
             return hand.Click("Edit Photo") && WaitUntil([&] { return ShownChild(window, "Apply Changes") != nullptr; });
         }},
        {"apply", [&] {
             return hand.Click("Apply Changes") && WaitUntil([&] { return ShownChild(window, "Edit Photo") != nullptr; }) &&
                    agentShowsAnother();
         }},
        {"next set (other canvas)", [&] { return StoreSetOnOtherCanvas(installDir, photo) && hand.Step(NextSetButton); }},
        {"previous set", [&] { return hand.Step(PreviousSetButton); }},
    };
    const int failed = RunSteps(steps, window, sampler);
    std::printf("peak %llu\n", static_cast<unsigned long long>(sampler.EditorPeak()));
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: EditorSessionBench EDITOR PHOTO\n");
        return 2;
    }
    return RunSession(argv[1], argv[2]);
}
