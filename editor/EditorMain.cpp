/*
 * Runs the editor's main window and its program start. The constructor builds the pages and binds
 * their handlers; FormCreate then prepares shared state, starts the agent, creates the shade and
 * frame browser, picks a random frame and obeys the command line while rendering is suppressed.
 * Pages are switched through ShowPage and NotebookChangePage, where a counter lets a later choice
 * win over a view page still drawing. Commands arrive as WM_COPYDATA from the agent or a second
 * start, and EditorProgramBlock uses a named mutex so that a second start hands its request to the
 * running editor. Program-wide state lives in the globals below and is cleared by EditorMainDone.
 */
#include "EditorMain.h"

#include <shellapi.h>

#include <cstdlib>

#include "editor/EditorButtonFaces.h"
#include "editor/EditorFrmBrowserWndU.h"
#include "editor/EditorShadeWndU.h"
#include "shared/CopyDataCommand.h"
#include "shared/GlobalConsts.h"
#include "shared/GlobalFunc.h"
#include "shared/GlobalPhotoSet.h"
#include "shared/GlobalRegistryAccess.h"
#include "shared/LangUnit.h"
#include "ui/Application.h"
#include "ui/Bind.h"

namespace lumetta {

// The photo being edited, its source, path and frame; EditorMainDone resets all four when the
// program ends.
std::unique_ptr<TPaddedPhoto> CurrentPhoto;
TPhotoSource CurrentPhotoSource;
std::string CurrentPhotoPath;
TPhotoFrame CurrentFrame;
// While true, photo changes do not render; FormCreate and the 'O' command set it around their
// work.
bool RenderSuppressed = false;
std::uint8_t LastOrientation = NoOrientation;
std::int32_t ViewIndex = 0;
// Points into FrameBrowserOwner below; it is nulled before that owner is reset.
TLMTSEditorFrmBrowserWndClass* FrameBrowserWindow = nullptr;
TLMTSEditorShadeWndClass* ShadeWindow = nullptr;
// The shade's window, set in CreateFrameBrowserAndShade, which owns the frame browser's window
// too.
HWND DialogOwnerWindow = nullptr;

namespace {

// The frame browser belongs to the program rather than to a window.
ui::Owned<TLMTSEditorFrmBrowserWndClass> FrameBrowserOwner;

// True only for a path that exists and is not a folder; a missing path gives
// INVALID_FILE_ATTRIBUTES and so false.
bool IsExistingFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FullPathName(const std::string& path)
{
    // The first call returns the size needed including the terminating zero, the second the length
    // without it; a second result at or above the first size means the path did not fit, so the
    // path is returned as given, as on any failure.
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::string full(size, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

// The position of id among the stored photo sets (ASCII case ignored, first match), or -1.
int PhotoSetPosition(const std::string& id)
{
    // Sets are listed from the registry on each call, so a position found earlier can be stale
    // after the agent or the user changes the list.
    ui::StringList ids;
    ListRegSubKeys(HKEY_CURRENT_USER, PhotoSetsKey, &ids);
    for (int i = 0; i < ids.Count(); ++i)
        if (lstrcmpiA(ids[i].c_str(), id.c_str()) == 0)
            return i;
    return -1;
}

void OpenWithShell(HWND owner, const std::string& document)
{
    // The shell picks the handler, so this serves program files, help files and web addresses
    // alike; its result is not checked.
    ShellExecuteA(owner, "open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A PNG drawn over what lies behind it on the background, so that its soft edges blend in.
void ComposeToolImage(ui::Image& image, const ui::Bitmap& background, const char* resource)
{
    // The background is copied from the image's own place, so the PNG's soft edges blend with
    // exactly what lies behind the control.
    auto picture = std::make_unique<ui::Bitmap>(image.Width(), image.Height(), ui::PixelFormat::Bits24);
    BitBlt(picture->DC(), 0, 0, image.Width(), image.Height(), background.DC(), image.Left(), image.Top(), SRCCOPY);
    {
        // The Graphics object is scoped so its drawing is flushed into the DC before Changed marks
        // the bitmap.
        Gdiplus::Graphics graphics(picture->DC());
        DrawPngResource(graphics, resource, 0, 0, image.Width(), image.Height());
    }
    picture->Changed();
    image.Picture().SetBitmap(std::move(picture));
}

} // namespace

std::string ProductSiteAddress(const std::string& pathAndQuery)
{
    return std::string("https://") + ProductSiteHost + pathAndQuery;
}

// ---- The window ------------------------------------------------------------------------------

TLMTSEditorWndClass::TLMTSEditorWndClass(ui::Component* owner)
    : ui::Form(owner, ui::FormArgs{.className = EditorWindowClass,
                                   .caption = "Lumetta",
                                   .clientWidth = 894,
                                   .clientHeight = 637,
                                   .borderStyle = ui::BorderStyle::Single,
                                   .borderIcons = ui::biSystemMenu | ui::biMinimize,
                                   .position = ui::FormPosition::ScreenCenter,
                                   .color = ui::clWindow,
                                   .font = ui::FontArgs{"MS Sans Serif", -11},
                                   .showHint = true})
{
    // The handlers bound below dereference these controls, so the pages must be built first.
    CreateNavigation();
    CreateNewPhotoPage();
    CreateViewPage();
    CreateAboutPage();

    OnCreate = ui::Bind(this, &TLMTSEditorWndClass::FormCreate);
    BindMessage(WM_SYSCOMMAND, ui::Bind(this, &TLMTSEditorWndClass::HandleSysCommand));
    BindMessage(WM_ACTIVATE, ui::Bind(this, &TLMTSEditorWndClass::HandleActivate));
    BindMessage(WM_COPYDATA, ui::Bind(this, &TLMTSEditorWndClass::HandleCopyData));

    imgCheckForUpdatesBtn->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stCheckForUpdatesClick);
    imgCheckForUpdatesBtn->OnMouseEnter = ui::Bind(this, &TLMTSEditorWndClass::imgCheckForUpdatesBtnMouseEnter);
    imgCheckForUpdatesBtn->OnMouseLeave = ui::Bind(this, &TLMTSEditorWndClass::imgCheckForUpdatesBtnMouseLeave);
    imgHelpBtn->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stHelpClick);
    imgHelpBtn->OnMouseEnter = ui::Bind(this, &TLMTSEditorWndClass::imgHelpBtnMouseEnter);
    imgHelpBtn->OnMouseLeave = ui::Bind(this, &TLMTSEditorWndClass::imgHelpBtnMouseLeave);
    stCheckForUpdates->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stCheckForUpdatesClick);
    stCheckForUpdates->OnMouseEnter = ui::Bind(this, &TLMTSEditorWndClass::ToolBtnMouseEnter);
    stCheckForUpdates->OnMouseLeave = ui::Bind(this, &TLMTSEditorWndClass::ToolBtnMouseLeave);
    stHelp->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stHelpClick);
    stHelp->OnMouseEnter = ui::Bind(this, &TLMTSEditorWndClass::ToolBtnMouseEnter);
    stHelp->OnMouseLeave = ui::Bind(this, &TLMTSEditorWndClass::ToolBtnMouseLeave);
    imgBtnNavigation1->OnClick = ui::Bind(this, &TLMTSEditorWndClass::NavButtonClick);
    imgBtnNavigation2->OnClick = ui::Bind(this, &TLMTSEditorWndClass::NavButtonClick);
    imgBtnNavigation4->OnClick = ui::Bind(this, &TLMTSEditorWndClass::NavButtonClick);
    stClickToCreateFrame->OnClick = ui::Bind(this, &TLMTSEditorWndClass::stClickToCreateFrameClick);
    stClickToCreateFrame->OnMouseEnter = ui::Bind(this, &TLMTSEditorWndClass::LinkMouseEnter);
    stClickToCreateFrame->OnMouseLeave = ui::Bind(this, &TLMTSEditorWndClass::LinkMouseLeave);
    btnAskOnline->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnAskOnlineClick);
    btnVisitWebsite->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnVisitWebsiteClick);
    btnSingleFrameDone->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnSingleFrameDoneClick);
    btnSingleFrameOK->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnSingleFrameOKClick);
    btnSingleFrameCancel->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnSingleFrameCancelClick);
    btnEdit->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnEditClick);
    btnHideShow->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnHideShowClick);
    btnDelete->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnDeleteClick);
    btnPrev->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnPrevClick);
    btnNext->OnClick = ui::Bind(this, &TLMTSEditorWndClass::btnNextClick);
    BindNewPhotoPage();
}

void TLMTSEditorWndClass::ApplyWindowStyle(ui::CreateParams& params)
{
    // Clearing WS_EX_TOOLWINDOW and adding WS_EX_APPWINDOW together is what makes the taskbar show
    // the window.
    ui::Form::ApplyWindowStyle(params);
    // The editor window has its own taskbar button.
    params.exStyle = (params.exStyle & ~static_cast<DWORD>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
}

void TLMTSEditorWndClass::FormCreate(ui::Component&)
{
    // Shared globals, messages and translation come first: the navigation captions below read
    // Messages[0], [1] and [3].
    InitSharedGlobals();
    LoadMessages();
    TranslateForm(*this, "Editor");
    // The agent is started before the browser and shade exist; SendAgentCommand calls this again
    // in case the agent has gone.
    EnsureAgentRunning();
    CreateFrameBrowserAndShade();
    ShowApplicationWindowAsTool();
    SetDoubleBuffered(true);
    NotebookPageSinglePhoto->SetDoubleBuffered(true);
    NotebookPageView->SetDoubleBuffered(true);
    // Held through setup and the command line, so a photo opened by "-open" is not rendered before
    // everything is built.
    RenderSuppressed = true;
    PaintBackground();
    SetButtonIcons();
    BuildNavButtonFaces(imgBtnNavigation1, "ITEM_NEW", Messages[0]);
    BuildNavButtonFaces(imgBtnNavigation2, "ITEM_DESKSET", Messages[1]);
    BuildNavButtonFaces(imgBtnNavigation4, "ITEM_ABOUT", Messages[3]);
    LastOrientation = NoOrientation;
    ListFrameFiles(FrameList);
    // Without any frame design the page keeps an empty frame and shows the photo alone.
    if (FrameList.Count() > 0)
        SelectFrame(FrameList[static_cast<int>(Random(static_cast<std::uint32_t>(FrameList.Count())))]);
    ShowPage(PageSinglePhoto);
    DragAcceptFiles(NotebookPageSinglePhoto->Handle(), TRUE);
    // The page's previous window procedure is kept so PhotoPageWindowProc can pass on what it does
    // not handle, such as messages other than dropped files.
    SavedPageWindowProc = NotebookPageSinglePhoto->WindowProc();
    NotebookPageSinglePhoto->SetWindowProc(ui::Bind(this, &TLMTSEditorWndClass::PhotoPageWindowProc));
    // Runs after the first page is shown, so "-edit" can switch to the view page from a finished
    // window.
    RunCommandLine(CommandLineParameters());
    RenderSuppressed = false;
}

void TLMTSEditorWndClass::CreateFrameBrowserAndShade()
{
    // The shade first: it owns the browser's window, so that the browser shows above it.
    ShadeWindow = Own(std::make_unique<TLMTSEditorShadeWndClass>(this));
    // The shade's handle must exist before the browser is made, since the browser's window is
    // created with it as owner.
    ShadeWindow->Loaded();
    FrameBrowserOwner = ui::MakeForm<TLMTSEditorFrmBrowserWndClass>(nullptr, ShadeWindow->Handle());
    FrameBrowserWindow = FrameBrowserOwner.get();
    // Dialogs are owned by the shade so that they stack with it and the browser.
    DialogOwnerWindow = ShadeWindow->Handle();
}

void TLMTSEditorWndClass::ShowApplicationWindowAsTool()
{
    HWND application = ui::App().Handle();
    // The taskbar only picks up a changed extended style when the window is shown again, hence
    // hide, change, show.
    ShowWindow(application, SW_HIDE);
    const LONG exStyle = GetWindowLongA(application, GWL_EXSTYLE);
    SetWindowLongA(application, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    ShowWindow(application, SW_SHOW);
}

void TLMTSEditorWndClass::PaintBackground()
{
    // The bitmap is sized from the client rectangle's right and bottom, whose left and top are
    // zero.
    const RECT area = imgBackground->ClientRect();
    auto bitmap = std::make_unique<ui::Bitmap>(area.right, area.bottom, ui::PixelFormat::Bits24);
    FillGradientRect(bitmap->DC(), area, AccentLightColor, AccentColor, true, 255);
    // Drawn in this order; what lies beyond the bitmap's right edge is cut off.
    {
        Gdiplus::Graphics graphics(bitmap->DC());
        const int left = imgBtnNavigation1->Left();
        DrawPngResource(graphics, "HEADER", 0, 0);
        DrawPngResource(graphics, "SHADOW_B", left, nPages->Top() + nPages->Height(), bitmap->Width());
        DrawPngResource(graphics, "SHADOW_T", left - 1, nPages->Top() - 3, bitmap->Width());
        DrawPngResource(graphics, "SHADOW_L", left - 3, nPages->Top() - 1, 0, nPages->Height() + 4);
    }
    // The tool images are composed before the bitmap is moved into imgBackground, since
    // ComposeToolImage reads from it.
    bitmap->Changed();
    ComposeToolImage(*imgCheckForUpdatesBtn, *bitmap, "IMG_UPDATE");
    ComposeToolImage(*imgHelpBtn, *bitmap, "IMG_HELP");
    imgBackground->Picture().SetBitmap(std::move(bitmap));
}

void TLMTSEditorWndClass::SetButtonIcons()
{
    ButtonSetIcon(btnSingleFrameChoose, "BTN_FRAME", nullptr, 24, 24);
    ButtonSetIcon(btnSingleFrameDone, "BTN_DONE", nullptr, 24, 24);
    ButtonSetIcon(btnOpenPhoto, "BTN_OPEN", nullptr, 16, 16);
    ButtonSetIcon(btnZoomOut, "BTN_ZOOMOUT", "BTN_ZOOMOUT_DSBLD", 16, 16);
    ButtonSetIcon(btnZoomIn, "BTN_ZOOMIN", "BTN_ZOOMIN_DSBLD", 16, 16);
    ButtonSetIcon(btnResetImageEffects, "BTN_RESETEFFECTS", nullptr, 16, 16);
    ButtonSetIcon(btnSingleFrameOK, "BTN_APPLY", nullptr, 24, 24);
    ButtonSetIcon(btnSingleFrameCancel, "BTN_CANCEL", nullptr, 24, 24);
    ButtonSetIcon(btnEdit, "BTN_EDIT", nullptr, 24, 24);
    ButtonSetIcon(btnHideShow, "BTN_HIDESHOW", nullptr, 24, 24);
    ButtonSetIcon(btnDelete, "BTN_DELETE", nullptr, 24, 24);
    ButtonSetIcon(btnPrev, "BTN_PREV", "BTN_PREV_DSBLD", 32, 32);
    ButtonSetIcon(btnNext, "BTN_NEXT", "BTN_NEXT_DSBLD", 32, 32);
    ButtonSetIcon(btnAskOnline, "BTN_ASKQ", nullptr, 24, 24);
    ButtonSetIcon(btnVisitWebsite, "BTN_WEB", nullptr, 24, 24);
}

void TLMTSEditorWndClass::RunCommandLine(const std::vector<std::string>& parameters)
{
    // Both a switch and its argument are needed; with fewer nothing happens, and further
    // parameters are ignored.
    if (parameters.size() < 2)
        return;
    if (parameters[0] == "-edit")
        EditListedPhotoSet(parameters[1]);
    else if (parameters[0] == "-open" && IsExistingFile(parameters[1]))
        OpenPhoto(parameters[1]);
}

// ---- Window messages and commands --------------------------------------------------------------

void TLMTSEditorWndClass::HandleSysCommand(ui::Message& message)
{
    // Minimising and restoring act on the editor window itself, not on the application window.
    const WPARAM command = message.wParam & 0xFFF0;
    // The low four bits of the command are used by the system, hence the mask above; everything
    // but minimise and restore goes to the inherited handling.
    if (command != SC_MINIMIZE && command != SC_RESTORE) {
        Inherited(message);
        return;
    }
    // Acting on the editor window itself keeps the hidden-then-tool application window out of the
    // way.
    ShowWindow(Handle(), command == SC_MINIMIZE ? SW_MINIMIZE : SW_RESTORE);
    message.result = 0;
}

void TLMTSEditorWndClass::HandleActivate(ui::Message& message)
{
    // A modal window of the editor is up: activation goes to the application window, which
    // passes it on to that window.
    if (LOWORD(message.wParam) == WA_ACTIVE && !IsWindowEnabled(Handle())) {
        SetActiveWindow(ui::App().Handle());
        message.result = 0;
        return;
    }
    Inherited(message);
}

void TLMTSEditorWndClass::HandleCopyData(ui::Message& message)
{
    // Set first so that a message Receive rejects still answers 0.
    message.result = 0;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.lParam);
    if (!CopyDataCommand::Receive(data))
        return;
    // Each command is a letter and a text: E edits the set with that id, R refreshes after the
    // agent changed sets, N shows the new-photo page, O opens a file.
    RunCopyDataCommand(data, {
        {'E', [this](const std::string& id) { EditListedPhotoSet(id); }},
        {'R', [this](const std::string&) { RefreshAfterAgentChange(); }},
        {'N', [this](const std::string&) { ShowPage(PageSinglePhoto); }},
        {'O', [this](const std::string& path) {
             ShowPage(PageSinglePhoto);
             // Rendering is suppressed around the open, as in FormCreate, since ShowPage has just
             // reset the page.
             RenderSuppressed = true;
             OpenPhoto(path);
             RenderSuppressed = false;
         }},
    });
    // Any accepted command brings a minimised editor back to the front.
    if (IsIconic(Handle())) {
        ShowWindow(Handle(), SW_RESTORE);
        SetForegroundWindow(Handle());
    }
}

void TLMTSEditorWndClass::EditListedPhotoSet(const std::string& id)
{
    // An id not among the stored sets is ignored; matching ignores ASCII case.
    const int position = PhotoSetPosition(id);
    if (position < 0)
        return;
    ViewIndex = position;
    // ShowPage can pump messages while the view page draws, so the check below looks again at both
    // the page and the set's position.
    ShowPage(PageView);
    // Another page chosen while the view page drew, or another set stepped to or removed then,
    // is the user's later word: the set named is not what the page shows.
    if (nPages->ActivePage() != NotebookPageView || PhotoSetPosition(id) != ViewIndex)
        return;
    btnEditClick(*this);
}

void TLMTSEditorWndClass::RefreshAfterAgentChange()
{
    // When the view page is showing it is redrawn from the registry.
    if (nPages->ActivePage() == NotebookPageView)
        NotebookChangePage(NotebookPageView);
    else if (!imgBtnNavigation2->Enabled())
        ShowPage(PageView);
}

void TLMTSEditorWndClass::SendAgentCommand(const std::string& text)
{
    // Called even for empty text, so an empty command only makes sure the agent runs.
    EnsureAgentRunning();
    if (text.empty())
        return;
    // Without an agent window (it is only starting) the command is lost; a starting agent
    // reads every stored set anyway.
    if (HWND agent = FindAgentWindow())
        CopyDataCommand{text[0], text.substr(1)}.Send(agent, ui::App().Handle());
}

void TLMTSEditorWndClass::EnsureAgentRunning()
{
    // The agent is looked up by its window, so an agent still starting and without a window yet
    // can be started a second time.
    if (!FindAgentWindow())
        OpenWithShell(Handle(), InstallDir + "lmtagent.exe");
}

// ---- Pages and navigation ----------------------------------------------------------------------

void TLMTSEditorWndClass::ShowPage(std::int32_t number)
{
    // Whichever navigation button is disabled marks the current page; it is re-enabled, with the
    // first button as the default when none is.
    TEzRgnBtn* selected = imgBtnNavigation1;
    if (!imgBtnNavigation2->Enabled())
        selected = imgBtnNavigation2;
    if (!imgBtnNavigation4->Enabled())
        selected = imgBtnNavigation4;
    selected->SetEnabled(true);
    selected->SetCursor(crHand);

    // Any number other than PageView and PageAbout opens the single-photo page.
    if (number == PageView) {
        imgBtnNavigation2->SetEnabled(false);
        imgBtnNavigation2->SetCursor(ui::crDefault);
        NotebookChangePage(NotebookPageView);
    } else if (number == PageAbout) {
        imgBtnNavigation4->SetEnabled(false);
        imgBtnNavigation4->SetCursor(ui::crDefault);
        NotebookChangePage(NotebookPageAbout);
    } else {
        BusyCursorScope busy;
        imgBtnNavigation1->SetEnabled(false);
        imgBtnNavigation1->SetCursor(ui::crDefault);
        // A fresh single-photo page shows Done for placing; OK and Cancel stay hidden.
        ResetSinglePhotoPage();
        btnSingleFrameOK->Hide();
        btnSingleFrameCancel->Hide();
        btnSingleFrameDone->Show();
        NotebookChangePage(NotebookPageSinglePhoto);
    }
}

void TLMTSEditorWndClass::NavButtonClick(ui::Component& sender)
{
    // Each navigation button's Tag holds its page number.
    ShowPage(sender.Tag());
}

void TLMTSEditorWndClass::NotebookChangePage(TNewNotebookPage* page)
{
    // Each change takes a number. For example change 5 starts drawing the view page; a click on
    // New Photo while messages are pumped makes it 6 and shows that page, so 5 no longer matches
    // and returns without activating the view page.
    const std::uint64_t change = ++PageChanges;
    if (page == NotebookPageView) {
        RefreshViewPage();
        ui::App().ProcessMessages();
        // A page chosen while the view page drew was chosen last: it stays, with the navigation
        // buttons as that choice left them.
        if (change != PageChanges)
            return;
    } else if (page == NotebookPageAbout) {
        RenderAboutPicture();
    }
    nPages->SetActivePage(page);
}

void TLMTSEditorWndClass::stClickToCreateFrameClick(ui::Component&)
{
    ShowPage(PageSinglePhoto);
}

void TLMTSEditorWndClass::ButtonSetIcon(ui::Button* button, const char* icon, const char* disabledIcon, int width,
                                        int height)
{
    // The list lives as long as the program: the button draws from it.
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR32, 0, 0);
    // The image list is given to the button and never destroyed.
    BUTTON_IMAGELIST record{};
    record.himl = images;
    // The left margin depends on the caption, as ButtonIconMargin computes it.
    record.margin.left = ButtonIconMargin(button->Caption());
    record.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    HINSTANCE module = GetModuleHandleA(nullptr);
    const auto add = [&](const char* name, int times) {
        const ui::IconHandle loaded(LoadIconA(module, name));
        if (loaded)
            for (int i = 0; i < times; ++i)
                ImageList_ReplaceIcon(images, -1, loaded.Get());
        // Reports whether the icon loaded, so the caller can fall back to the normal icon.
        return static_cast<bool>(loaded);
    };
    // One image for every state, or normal, hot, pressed, disabled, defaulted. A disabled icon
    // that is not there gives way to the normal one: with four images the button would draw
    // nothing once it is focused (defaulted).
    if (icon)
        add(icon, disabledIcon ? 3 : 1);
    // With both icons the list holds five images: normal three times, disabled (or normal if
    // absent), then normal for defaulted; with one icon it holds a single image.
    if (disabledIcon) {
        if (!add(disabledIcon, 1) && icon)
            add(icon, 1);
        add(icon, 1);
    }
    button->SetImageList(record);
}

void TLMTSEditorWndClass::BuildNavButtonFaces(TEzRgnBtn* button, const char* iconName, const std::string& caption)
{
    // Every navigation button uses the first button's size for its layout, so the three are laid
    // out alike.
    const ui::GpBitmapPtr icon = LoadPngResource(iconName);
    const TButtonFaces faces =
        PaintButtonFaces(NavFaceLayout(imgBtnNavigation1->Width(), imgBtnNavigation1->Height()), icon.get(), caption);
    ApplyButtonFaces(*button, faces);
}

namespace {

void HoverLook(ui::Component& sender, ui::Color colour, ui::CursorId cursor)
{
    // The cast to a reference throws std::bad_cast if the sender is not a Control.
    auto& label = dynamic_cast<ui::Control&>(sender);
    label.GetFont().SetColor(colour);
    label.SetCursor(cursor);
}

} // namespace

void TLMTSEditorWndClass::LinkMouseEnter(ui::Component& sender) { HoverLook(sender, LinkHoverColor, crHand); }
void TLMTSEditorWndClass::LinkMouseLeave(ui::Component& sender) { HoverLook(sender, ui::clWindowText, ui::crDefault); }
void TLMTSEditorWndClass::ToolBtnMouseEnter(ui::Component& sender) { HoverLook(sender, LinkHoverColor, crHand); }
void TLMTSEditorWndClass::ToolBtnMouseLeave(ui::Component& sender) { HoverLook(sender, ui::clCaptionText, ui::crDefault); }
// The image buttons pass to their label, so hovering the icon highlights the caption beside it.
void TLMTSEditorWndClass::imgHelpBtnMouseEnter(ui::Component&) { ToolBtnMouseEnter(*stHelp); }
void TLMTSEditorWndClass::imgHelpBtnMouseLeave(ui::Component&) { ToolBtnMouseLeave(*stHelp); }
void TLMTSEditorWndClass::imgCheckForUpdatesBtnMouseEnter(ui::Component&) { ToolBtnMouseEnter(*stCheckForUpdates); }
void TLMTSEditorWndClass::imgCheckForUpdatesBtnMouseLeave(ui::Component&) { ToolBtnMouseLeave(*stCheckForUpdates); }

// ---- Help and web links --------------------------------------------------------------------------

void TLMTSEditorWndClass::stHelpClick(ui::Component&)
{
    OpenWithShell(Handle(), InstallDir + "manual.chm");
}

void TLMTSEditorWndClass::stCheckForUpdatesClick(ui::Component&)
{
    BusyCursorScope busy;
    // The query carries EditorVersion; the busy cursor lasts while the shell starts the browser.
    OpenWithShell(Handle(), ProductSiteAddress(std::string("/cgi-bin/lmts/update?version=") + EditorVersion));
}

void TLMTSEditorWndClass::btnAskOnlineClick(ui::Component&)
{
    OpenWithShell(Handle(), ProductSiteAddress("/support/"));
}

void TLMTSEditorWndClass::btnVisitWebsiteClick(ui::Component&)
{
    OpenWithShell(Handle(), ProductSiteAddress("/lumetta/"));
}

// ---- The program -------------------------------------------------------------------------------

std::vector<std::string> CommandLineParameters()
{
    std::vector<std::string> parameters;
    // Index 0 is the program itself and is skipped.
    for (int i = 1; i < __argc; ++i)
        parameters.emplace_back(__argv[i]);
    return parameters;
}

TSecondStart SecondStartAction(const std::vector<std::string>& parameters)
{
    // No parameter or a single one restores a running editor; an existing file after "-open" is
    // forwarded; anything else does nothing.
    if (parameters.size() <= 1)
        return TSecondStart::Restore;
    if (parameters[0] == "-open" && IsExistingFile(parameters[1]))
        return TSecondStart::ForwardOpen;
    return TSecondStart::Nothing;
}

namespace {

// The start-up turn of EditorMutexName, released at the latest when it goes.
class StartupTurn {
public:
    StartupTurn() : mutex_(CreateMutexA(nullptr, FALSE, EditorMutexName))
    {
        // An editor that ended while holding it (abandoned) has no window to wait for.
        const DWORD waited = mutex_ ? WaitForSingleObject(mutex_.Get(), EditorStartupPatience) : WAIT_FAILED;
        // An abandoned mutex still counts as taken; on a timeout or failure owned_ stays false and
        // the start goes on without the turn.
        owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~StartupTurn() { Release(); }
    StartupTurn(const StartupTurn&) = delete;
    StartupTurn& operator=(const StartupTurn&) = delete;
    void Release()
    {
        // Releasing twice is harmless: owned_ is cleared after the first release.
        if (owned_)
            ReleaseMutex(mutex_.Get());
        owned_ = false;
    }

private:
    ui::KernelHandle mutex_;
    bool owned_ = false;
};

} // namespace

int EditorProgramBlock()
{
    StartupTurn turn;
    // The turn is held while looking for a running editor, so two starts cannot both miss each
    // other's window.
    if (HWND running = FindEditorWindow()) {
        // Released before talking to the running editor, so other starts need not wait on that
        // exchange.
        turn.Release();
        const std::vector<std::string> parameters = CommandLineParameters();
        switch (SecondStartAction(parameters)) {
        case TSecondStart::ForwardOpen:
            // The running editor has a working folder of its own: it gets the file this one checked.
            CopyDataCommand{'O', FullPathName(parameters[1])}.Send(running, ui::App().Handle());
            break;
        case TSecondStart::Restore:
            if (IsIconic(running)) {
                ShowWindow(running, SW_RESTORE);
                SetForegroundWindow(running);
            }
            break;
        case TSecondStart::Nothing:
            break;
        }
        return 0;
    }
    ui::App().SetTitle("Lumetta");
    {
        // Scoped so the main window is destroyed before EditorMainDone clears the globals it uses.
        ui::Owned<TLMTSEditorWndClass> mainWindow(new TLMTSEditorWndClass());
        ui::App().SetMainForm(mainWindow.get());
        mainWindow->Loaded();
        // Released only once the window is loaded, so a start waiting on the mutex will find it
        // with FindEditorWindow.
        turn.Release();
        ui::App().Run();
    }
    EditorMainDone();
    return 0;
}

void EditorMainDone()
{
    // The raw pointer is cleared before its owner is reset, so it never points at a destroyed
    // browser.
    FrameBrowserWindow = nullptr;
    FrameBrowserOwner.reset();
    CurrentPhoto.reset();
    CurrentPhotoSource = {};
    CurrentPhotoPath.clear();
    CurrentFrame = TPhotoFrame{};
}

} // namespace lumetta
