// Hostile picture files through the programs' own loading, in a process of their own
// (lmt_decode_probe): a file that crashes or hangs the loading fails the test by its name, and a
// new process goes on from the file after it, so that every file is always loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostileImages.h"
#include "ImageSupport.h"
#include "ProcessTestSupport.h"
#include "TestSupport.h"
#include "shared/GlobalGraphics.h"
#include "ui/Handles.h"

using namespace lumetta;
using namespace lumetta::test;

namespace {

// What the probe wrote after loading one file.
struct Outcome {
    unsigned long long Status, Width, Height, FrameWidth, FrameHeight, DeclaredWidth, DeclaredHeight, Peak;
};

// One probe's run: what it wrote in its order, the last file it began to load, and how it ended.
struct ProbeRun {
    std::vector<std::pair<std::string, Outcome>> Outcomes;
    std::string LastStarted;
    DWORD ExitCode = 0;
    bool Hung = false;
};

// A probe that writes nothing for this long hangs on its file (a small file loads in milliseconds).
constexpr DWORD Patience = 15000;

// The probe over the files of the folder whose names sort after `after`, its output in a file.
ProbeRun RunProbe(const std::string& folder, const std::string& after, const std::string& outputPath)
{
    ProbeRun run;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const ui::KernelHandle output(CreateFileA(outputPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                              &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output.Get();
    const std::string exe = BuildFile(DECODE_PROBE_EXE).string();
    std::string commandLine = "\"" + exe + "\" \"" + folder + "\" " + after;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
        run.ExitCode = GetLastError();
        return run;
    }
    const ui::KernelHandle process(info.hProcess), thread(info.hThread);
    LARGE_INTEGER written{}, seen{};
    for (DWORD quiet = 0; WaitForSingleObject(process.Get(), 100) == WAIT_TIMEOUT;) {
        GetFileSizeEx(output.Get(), &written);
        quiet = written.QuadPart == seen.QuadPart ? quiet + 100 : 0;
        seen = written;
        if (quiet >= Patience) {
            TerminateProcess(process.Get(), ERROR_TIMEOUT);
            WaitForSingleObject(process.Get(), INFINITE);
            run.Hung = true;
        }
    }
    GetExitCodeProcess(process.Get(), &run.ExitCode);
    std::ifstream in(outputPath);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string mark, name;
        fields >> mark >> name;
        Outcome o{};
        if (mark == ">")
            run.LastStarted = name;
        else if (mark == "=" && fields >> o.Status >> o.Width >> o.Height >> o.FrameWidth >> o.FrameHeight >>
                                    o.DeclaredWidth >> o.DeclaredHeight >> o.Peak)
            run.Outcomes.emplace_back(name, o);
    }
    return run;
}

// A small picture of four colours as each of the platform's encoders writes it, cut short every
// few bytes.
std::vector<NamedBytes> EncodedTruncations(const TempFolder& folder)
{
    const auto quarters = [](Gdiplus::Graphics& g) {
        FillArea(g, 0, 0, 8, 8, RGB(255, 0, 0));
        FillArea(g, 8, 0, 8, 8, RGB(0, 255, 0));
        FillArea(g, 0, 8, 8, 8, RGB(0, 0, 255));
        FillArea(g, 8, 8, 8, 8, RGB(255, 255, 0));
    };
    std::vector<NamedBytes> cuts;
    for (const auto& [name, mime] : {std::pair{"encoded.png", L"image/png"}, {"encoded.bmp", L"image/bmp"},
                                     {"encoded.gif", L"image/gif"}, {"encoded.tif", L"image/tiff"},
                                     {"encoded.jpg", L"image/jpeg"}}) {
        const std::string path = folder.Dir() + name;
        SaveImageFile(path, 16, 16, quarters, mime);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto more = Truncations(name, bytes, std::max<std::size_t>(1, bytes.size() / 48));
        cuts.insert(cuts.end(), more.begin(), more.end());
    }
    return cuts;
}

// A load may take its process's peak to the decoder's 32-bit picture of the pixels the header
// declares, and 64 MiB for the program, and never past a photo of the most pixels the header lets
// through held twice at 32 bits. A decoder that allocates by a field the header did not judge (a
// length past the end, a 32-bit size that wrapped, text that inflates) goes past it.
constexpr unsigned long long PeakBound = 2 * 4 * static_cast<unsigned long long>(MaxDecodedPhotoPixels);
unsigned long long PeakBoundOf(const Outcome& o)
{
    return std::min(PeakBound, (64ull << 20) + 4 * o.DeclaredWidth * o.DeclaredHeight);
}

// The first file that raised the probe's peak past its own bound (the peak stays where it went
// for every file after it).
std::vector<std::pair<std::string, Outcome>>::const_iterator FirstOverItsBound(const ProbeRun& probe)
{
    unsigned long long before = 0;
    for (auto it = probe.Outcomes.begin(); it != probe.Outcomes.end(); before = it->second.Peak, ++it)
        if (it->second.Peak > before && it->second.Peak > PeakBoundOf(it->second))
            return it;
    return probe.Outcomes.end();
}

TEST(HostileImages, LoadAsAPictureOrAsTheCannotLoadPictureWithinTheDecodeBound)
{
    TempFolder folder;
    const std::filesystem::path corpus = folder.Path() / "corpus";
    std::filesystem::create_directory(corpus);
    std::vector<NamedBytes> files = HostileImages();
    const std::vector<NamedBytes> encoded = EncodedTruncations(folder);
    files.insert(files.end(), encoded.begin(), encoded.end());
    // Valid pictures whose chunks that the pixels do not need never reach the decoder.
    std::set<std::string> valid;
    for (NamedBytes& file : HostilePngChunks()) {
        valid.insert(file.Name);
        files.push_back(std::move(file));
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(names.insert(name).second) << name << " twice";
        std::ofstream(corpus / name, std::ios::binary) << bytes;
    }

    // A file that crashes or hangs the probe, or takes its memory past the bound (where the peak
    // then stays for every file after it), fails by its name, and a new probe goes on after it.
    std::map<std::string, Outcome> outcomes;
    std::set<std::string> failed;
    for (std::string after;;) {
        const ProbeRun probe =
            RunProbe(corpus.string(), after, folder.Dir() + "probe-" + std::to_string(failed.size()) + ".txt");
        std::string culprit;
        std::ostringstream fault;
        auto judged = FirstOverItsBound(probe);
        if (judged != probe.Outcomes.end()) {
            culprit = judged->first;
            fault << " took " << (judged->second.Peak >> 20) << " MiB, past its " << (PeakBoundOf(judged->second) >> 20)
                  << " MiB";
            ++judged;
        } else if (probe.Hung || probe.ExitCode != 0) {
            const bool unfinished = !probe.LastStarted.empty() &&
                                    (probe.Outcomes.empty() || probe.Outcomes.back().first != probe.LastStarted);
            ASSERT_TRUE(unfinished) << "the probe ended outside any load, exit code 0x" << std::hex << probe.ExitCode;
            culprit = probe.LastStarted;
            if (probe.Hung)
                fault << " hung the loading";
            else
                fault << " crashed the loading, exit code 0x" << std::hex << probe.ExitCode;
        }
        outcomes.insert(probe.Outcomes.begin(), judged);
        if (culprit.empty())
            break;
        ADD_FAILURE() << culprit << fault.str();
        failed.insert(culprit);
        after = culprit;
    }

    unsigned long long peak = 0;
    int pictures = 0;
    for (const auto& [name, bytes] : files) {
        const auto found = outcomes.find(name);
        if (found == outcomes.end()) {
            EXPECT_EQ(failed.count(name), 1u) << name << " was never loaded";
            continue;
        }
        const Outcome& o = found->second;
        EXPECT_TRUE(o.Status == Gdiplus::Ok || valid.count(name) == 0) << name << " is a picture, status " << o.Status;
        if (o.Status == Gdiplus::Ok) {
            ++pictures;
            EXPECT_GT(o.Width * o.Height, 0u) << name;
        } else {
            EXPECT_EQ(o.Width, 200u) << name << ", status " << o.Status;
            EXPECT_EQ(o.Height, 150u) << name << ", status " << o.Status;
        }
        // No decoder makes a picture larger than the header declared: the size judged is the size decoded.
        EXPECT_LE(o.FrameWidth, o.DeclaredWidth) << name;
        EXPECT_LE(o.FrameHeight, o.DeclaredHeight) << name;
        peak = std::max(peak, o.Peak);
    }
    std::cout << files.size() << " files: " << pictures << " pictures, " << outcomes.size() - pictures
              << " cannot-load pictures, " << failed.size() << " failed; peak working set "
              << (peak >> 20) << " MiB\n";
}

} // namespace
