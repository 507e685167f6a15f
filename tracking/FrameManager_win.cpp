#include "tracking/FrameManager.h"

#include <algorithm>
#include <cwchar>

#include "glass/GlassFrame.h"
#include "glass/FrameHold.h"
#include "glass/TargetCalls.h"
#include "hook/CaptionCut.h"
#include "hook/FrameMessages.h"

namespace tarnwell {

using namespace tarnwell;

ManagerState managerState;

namespace {
constexpr DWORD kPathCapacity = 2048;

bool gone(HWND window)
{
    return !IsWindow(window) || !IsWindowVisible(window);
}

// What a window must be to have a frame, beyond being chosen: shown, with a
// full caption, on its own (a window made a child lies inside another), and
// no tool window, whose small caption and single button the frame does not
// draw. A window that goes full screen drops its caption, and with it its
// frame.
bool frameable(HWND window)
{
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    const uint32_t exStyle = static_cast<uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    return !gone(window) && HasCaption(style) && !(style & WS_CHILD) && !(exStyle & WS_EX_TOOLWINDOW);
}

// What GetWindowRgn says of the window's region: ERROR for none.
int regionKind(HWND window)
{
    vcl::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    return region ? GetWindowRgn(window, region.get()) : ERROR;
}

// A window with a region the frame did not cut is shaped by its own program:
// a glass rectangle around it would only hide that shape.
bool ownShape(HWND window)
{
    return regionKind(window) != ERROR;
}

BOOL CALLBACK addShownWindow(HWND window, LPARAM list)
{
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The cut is one rectangle: a framed window whose region is more than that
// was shaped by its program since, and the program's shape wins.
bool reshaped(HWND window)
{
    return regionKind(window) == COMPLEXREGION;
}

#ifdef _WIN64
// A window of a 32-bit program: this program's hook library cannot load
// there, the 32-bit helper's can.
bool otherBitness(HWND window)
{
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid)) return false;
    const vcl::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
    BOOL wow64 = FALSE;
    return process && IsWow64Process(process.get(), &wow64) && wow64;
}
#endif
}  // namespace

FrameManager::WalkGuard::WalkGuard(FrameManager& m) : manager(m)
{
    ++frameHolds.count;
}

FrameManager::WalkGuard::~WalkGuard()
{
    if (--frameHolds.count != 0) return;
    manager.sweep();
    // Let go of while this walk held it: this was its last use.
    if (manager.disposed_) delete &manager;
}

FrameManager::FrameManager(vcl::TWinControl* form, FrameSettings settings)
    : form_(form), settings_(std::move(settings)), pathBuffer_(kPathCapacity)
{
    tarnwell::stopClipping(false);
}

void FrameManager::dispose(FrameManager* manager)
{
    if (!manager) return;
    if (!frameHolds.any()) {
        delete manager;
        return;
    }
    // The walks that hold it still read its list; the outermost one deletes it.
    manager->disposed_ = true;
}

// Frames are destroyed by destroyAllFrames, not here: a frame's destruction
// sends to its window and lets reports in, which must not reach a manager
// being deleted. A frame still listed is let go of, not destroyed.
FrameManager::~FrameManager()
{
    for (FrameNode& n : frames_) static_cast<void>(n.glass.release());
}

void FrameManager::handleWindowEvent(HWND window, int32_t wire)
{
    // Rejected explicitly: a number no row holds has no properties.
    const std::optional<EventCode> code = eventCodeFromWire(wire);
    const EventTraits traits = code ? eventTraits(*code) : kNoTraits;
    // Every report counts here, also one that arrives while another is handled.
    noteScreenChange(window, traits);
    if (!refused_.empty()) {
        // Also while busy: a hide must not be missed, or the next show would
        // find the window still refused.
        auto seenHidden = [](HWND w) { return !IsWindow(w) || !IsWindowVisible(w); };
        refused_.erase(std::remove_if(refused_.begin(), refused_.end(), seenHidden), refused_.end());
    }
    // Whichever window reports it, with or without a caption, and also while
    // busy: what counts is the window in front once the reports are handled.
    if (traits.activation()) activationOwed_ = true;
    if (managerState.eventBusy) {
        // Arrived inside another event's wait on a window: that event must
        // not be re-entered, but this one is not lost. A move that lands
        // between an event's placing of one edge and the next would otherwise
        // leave the edges placed before it where the window was.
        // Only the codes the manager acts on are kept.
        if (traits.keptWhileBusy()) rememberMissed(window, *code);
        return;
    }
    managerState.eventBusy = true;
    if (!frameHolds.any()) sweep();  // frames removed while a frame's own handler held them
    struct Clear {
        ~Clear() { managerState.eventBusy = false; }
    } clearOnEveryWayOut;
    // Held for the whole event, so that a manager disposed of meanwhile (by a
    // shutdown run from a box shown inside it) outlives the event.
    WalkGuard hold(*this);

    handleOne(window, traits.step, false);
    // Those that arrived meanwhile, in order; handling them may add more.
    while (!disposed_) {
        if (!missed_.empty()) {
            const MissedEvent m = missed_.front();
            missed_.erase(missed_.begin());
            handleOne(m.window, eventTraits(m.code).step, true);
            continue;
        }
        // The frames whose look changed with the window in front, once.
        if (activationOwed_) {
            activationOwed_ = false;
            followActive();
            continue;
        }
        // The frames removed in this event are destroyed here, while it is
        // still under way, and not only when its hold ends: each destruction
        // waits on its window to give the caption back, and what arrives
        // meanwhile would otherwise wait for the next report to be handled.
        // Only where no other walk holds the list.
        if (frameHolds.count != 1 || !anyDoomed()) break;
        sweep();
    }
}

bool FrameManager::anyDoomed() const
{
    for (const FrameNode& n : frames_)
        if (n.doomed) return true;
    return false;
}

void FrameManager::noteScreenChange(HWND window, const EventTraits& traits)
{
    // Runs for every report of the desktop while its sender waits: no call to
    // the reported window, one query of its rectangle at most.
    const ScreenChange change = traits.change;
    if (change == ScreenChange::None || frames_.empty()) return;
    // The frames' own windows change with every glass made: counting them
    // would have the glass wake itself.
    for (const FrameNode& n : frames_)
        if (n.glass->ownsWindow(window)) return;
    RECT r;
    const bool known = GetWindowRect(window, &r) != FALSE;
    const IntRect now = known ? toIntRect(r) : IntRect{0, 0, 0, 0};
    IntRect before{0, 0, 0, 0};
    bool beforeKnown = false;
    if (change == ScreenChange::Anywhere) {
        const uintptr_t key = reinterpret_cast<uintptr_t>(window);
        if (known) beforeKnown = windowPlaces_.swap(key, now, before);
        if (traits.windowGone() || !known) windowPlaces_.forget(key);
        // A window that appears or goes changes the screen only where it is:
        // where it was before it was shown lay off the screen.
        if (!beforeKnown && traits.appearsOrGoes()) {
            before = now;
            beforeKnown = known;
        }
    }
    for (FrameNode& n : frames_) {
        if (n.doomed) continue;
        // A window drawn in, or moved, away from a title area leaves its glass as it is.
        if (!changeReaches(change, known, now, beforeKnown, before, toIntRect(n.glass->titleGlass().lookedAt())))
            continue;
        n.glass->glassWatch.markStale();
    }
}

void FrameManager::rememberMissed(HWND window, EventCode code)
{
    for (const MissedEvent& m : missed_)
        if (m.window == window && m.code == code) return;
    // Bounded: a storm of reports from windows without end must not grow the
    // program without end. Beyond it they are dropped, as they were before.
    if (missed_.size() < kMissedCapacity) missed_.push_back(MissedEvent{window, code});
}

void FrameManager::handleOne(HWND window, FrameStep step, bool late)
{
    // Every report of the desktop passes here: the region is asked for only
    // of a framed window (one not framed is asked when it is to be framed).
    if (!frameable(window) || (hasFrame(window) && reshaped(window))) {
        // Its own frame goes too when it lost what a frame needs (a window
        // gone full screen); it is framed again once it has it back.
        if (hasFrame(window) && !gone(window)) unframed_.push_back(window);
        pruneFrames();
        return;
    }
    if (!unframed_.empty()) {
        unframed_.erase(std::remove_if(unframed_.begin(), unframed_.end(), gone), unframed_.end());
        const auto back = std::find(unframed_.begin(), unframed_.end(), window);
        if (back != unframed_.end()) {
            unframed_.erase(back);
            if (step != FrameStep::Decorate && step != FrameStep::Prune) decorate(window);
        }
    }
    switch (step) {
    case FrameStep::Decorate:
        // One show reports "shown" twice, the second often inside the first's
        // caption cut: a window framed meanwhile needs nothing more.
        if (late && hasFrame(window)) break;
        decorate(window);
        break;
    case FrameStep::Retitle:
        if (GlassFrame* glass = findFrame(window)) {
            glass->readTitle();
            glass->refreshGlass();
            glass->paintEdge(EdgeTop, true);
        }
        break;
    case FrameStep::LayOut:
        if (late) {
            // Most late moves are the echo of the event's own caption cut,
            // which changes no place: the frame is re-placed only when one of
            // its windows is not where the window's rectangle puts it now, or
            // not directly below the window (a report of the window brought to
            // the front changes its stacking alone).
            GlassFrame* glass = findFrame(window);
            if (glass && !(glass->framePlaced() && glass->frameStacked())) updateFrames(window, true);
            break;
        }
        updateFrames(window, true);
        refreshAll();
        break;
    case FrameStep::Prune:
        pruneFrames();
        break;
    case FrameStep::None:
        break;
    }
}

void FrameManager::decorate(HWND window)
{
    // Once captions are being given back, a window shown meanwhile is not cut
    // again: it would keep its cut after the hook is gone.
    if (pathBuffer_.empty() || switchingOff_) return;
    HWND root = GetAncestor(window, GA_ROOTOWNER);
    wchar_t* const path = pathBuffer_.data();
    if (!windowImagePath(root, path, static_cast<DWORD>(pathBuffer_.size()))) return;
    // The rule lower-cases the path itself.
    if (!chosen(window, path)) return;
    if (std::find(refused_.begin(), refused_.end(), window) != refused_.end()) return;
    if (ownShape(window)) return;
#ifdef _WIN64
    // Without a hook in its thread its caption could not be cut.
    if (!otherBitnessServed_ && otherBitness(window)) return;
#endif
    tarnwell::sendClip(window, CLIP_CAPTION);
    try {
        addFrame(window);
    } catch (...) {
        refused_.push_back(window);
        throw;
    }
    updateFrames(window, true);
}

void FrameManager::frameOpenWindows()
{
    std::vector<HWND> open;
    EnumWindows(addShownWindow, reinterpret_cast<LPARAM>(&open));
    // EnumWindows lists from the top: the lowest is framed first, so that
    // each frame laid directly below its window finds the ones above in place.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
#ifdef _WIN64
        // The 32-bit helper reports the 32-bit programs' windows itself,
        // once their threads are hooked.
        if (otherBitness(*it)) continue;
#endif
        if (IsWindow(*it)) handleWindowEvent(*it, EventCode::Shown);
    }
}

bool FrameManager::windowImagePath(HWND window, wchar_t* buffer, DWORD capacity)
{
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    return tarnwell::windowProgramPath(window, module, buffer, capacity);
}

bool FrameManager::chosen(HWND window, const wchar_t* path) const
{
    // Paths lower-cased as the system lower-cases any letter, as the
    // settings' entries are (tracking/SettingsFile_win.cpp).
    auto lowered = [](std::wstring text) {
        if (!text.empty()) CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
        return text;
    };
    WindowOrigin origin;
    origin.ownerPath = lowered(path);
    if (settings_.custom) {
        // Only the settings look further than the root owner's module: at the
        // program file of the window's process (a window a system library
        // made for a program is that program's), at its parent, and at
        // whether it is one of Tarnwell's own windows.
        wchar_t process[kPathCapacity];
        if (tarnwell::windowProgramPath(window, nullptr, process, kPathCapacity)) origin.processPath = lowered(process);
        origin.topLevel = GetAncestor(window, GA_PARENT) == GetDesktopWindow();
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        origin.ownProgram = pid == GetCurrentProcessId();
    }
    return frameChosen(settings_, origin);
}

bool FrameManager::addFrame(HWND window)
{
    if (hasFrame(window)) return false;
    std::unique_ptr<GlassFrame> glass;
    try {
        glass.reset(new GlassFrame(form_));  // a failure raises before anything is listed
    } catch (...) {
        // Its caption was cut away for the frame that could not be built.
        tarnwell::sendClip(window, UNCLIP_CAPTION);
        throw;
    }
    glass->target = window;
    glass->systemMenu = GetSystemMenu(window, FALSE);
    // Shown in the look it has now; a front that changed since it was last
    // followed is followed right after this event.
    glass->active = window == front_;
    activationOwed_ = true;
    // A frame that cannot be shown must not leave the window without its
    // caption: raised from here on, its destruction gives the caption back
    // and frees it all.
    glass->showFrame();
    glass->readTitle();
    frames_.push_front(FrameNode{std::move(glass)});
    showCount();
    return true;
}

int32_t FrameManager::frameCount() const
{
    int32_t count = 0;
    for (const FrameNode& n : frames_)
        if (!n.doomed) ++count;
    return count;
}

GlassFrame* FrameManager::findFrame(HWND window)
{
    for (FrameNode& n : frames_)
        if (!n.doomed && n.glass->target == window) return n.glass.get();
    return nullptr;
}

bool FrameManager::hasFrame(HWND window)
{
    return findFrame(window) != nullptr;
}

void FrameManager::removeNode(FrameNode& node)
{
    node.doomed = true;
    showCount();
    if (!frameHolds.any()) sweep();
}

// Destroys the frames of removed nodes and frees the nodes. Runs only when no
// walk holds a node: a nested event during a walk merely marks them.
void FrameManager::sweep()
{
    ++frameHolds.count;  // destructors send messages, and events may arrive meanwhile
    for (bool again = true; again;) {
        again = false;
        for (auto it = frames_.begin(); it != frames_.end(); ++it) {
            if (!it->doomed) continue;
            // Off the list before it is destroyed: the reports its destruction
            // lets in walk the list without it.
            std::unique_ptr<GlassFrame> glass = std::move(it->glass);
            frames_.erase(it);
            // Hidden and shown again while the list was held: a newer frame
            // has cut the caption since, and this one must not give it back.
            if (findFrame(glass->target)) glass->target = nullptr;
            glass.reset();
            // Those reports may have added frames: look again from the front.
            again = true;
            break;
        }
    }
    --frameHolds.count;
}

void FrameManager::pruneFrames()
{
    WalkGuard walk(*this);
    for (FrameNode& n : frames_)
        if (!n.doomed && (!frameable(n.glass->target) || reshaped(n.glass->target))) removeNode(n);
}

void FrameManager::updateFrames(HWND window, bool full)
{
    WalkGuard walk(*this);
    pruneFrames();
    for (FrameNode& n : frames_) {
        if (n.doomed) continue;
        n.glass->readTitle();
        if (n.glass->target == window) {
            GlassFrame::MeasureOnce once(*n.glass);
            for (int e = 0; e < 4 && !n.doomed; ++e) n.glass->paintEdge(e, full);
        }
    }
    // Within the walk: its end may delete a manager disposed of meanwhile.
    showCount();
}

void FrameManager::showCount()
{
    // Asked for at every move of a framed window: a caption set again to the
    // same text would only repaint it and be reported back by the hook.
    const int32_t count = frameCount();
    if (count == shownCount_) return;
    shownCount_ = count;
    form_->SetCaption(L"Vellumar : Windows " + std::to_wstring(count));
}

void FrameManager::refreshAll()
{
    ++managerState.refreshCount;
    // The timer runs on with no frame left: then counting the call is all there is to do.
    if (frames_.empty()) return;
    if (!frameHolds.any()) sweep();
    WalkGuard walk(*this);
    for (FrameNode& n : frames_) {
        if (n.doomed) continue;
        // The first frame still listed takes the title pass: the newest.
        if (titlePassDue(managerState.refreshCount)) {
            n.glass->readTitle();
            n.glass->paintEdge(EdgeTop, true);
            managerState.refreshCount = 0;
        }
        // Only a glass that may show an old picture looks at the screen again.
        if (!n.doomed && n.glass->glassWatch.due(glassClock(), glassLayer.renderMode)) n.glass->refreshGlass();
    }
}

// The window whose frame is to show active: the foreground window, or the
// target of the frame whose own window is in front (its window menu's owner
// while the menu is open: the window stays active, as under its own caption).
HWND FrameManager::frontWindow()
{
    const HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (!front || !GetWindowThreadProcessId(front, &process) || process != GetCurrentProcessId()) return front;
    for (const FrameNode& n : frames_)
        if (!n.doomed && n.glass->ownsWindow(front)) return n.glass->target;
    return front;
}

void FrameManager::followActive()
{
    const HWND front = frontWindow();
    if (front == front_) return;
    const HWND before = front_;
    front_ = front;
    WalkGuard walk(*this);
    if (GlassFrame* glass = findFrame(before)) glass->setActive(false);
    if (GlassFrame* glass = findFrame(front)) glass->setActive(true);
}

void FrameManager::unclipAll()
{
    switchingOff_ = true;
    // From here on no request to cut a caption leaves the program: a report
    // handled while a request below waits would otherwise repaint a frame,
    // cut its window again, and leave it cut once the hook is gone.
    tarnwell::stopClipping(true);
    WalkGuard walk(*this);
    for (const FrameNode& n : frames_)
        if (!n.doomed) tarnwell::sendClip(n.glass->target, UNCLIP_CAPTION);
}

#ifdef _WIN64
void FrameManager::otherBitnessLost()
{
    otherBitnessServed_ = false;
    WalkGuard walk(*this);
    for (FrameNode& n : frames_) {
        const HWND target = n.glass->target;
        if (n.doomed || !otherBitness(target)) continue;
        // The hook that cut it is gone: the region is taken off from here.
        if (IsWindow(target) && !reshaped(target)) SetWindowRgn(target, nullptr, TRUE);
        removeNode(n);
    }
}
#endif

void FrameManager::destroyAllFrames()
{
    switchingOff_ = true;
    WalkGuard walk(*this);
    for (FrameNode& n : frames_)
        if (!n.doomed) removeNode(n);
    // An outer walk holds the frames (the shutdown runs inside it): they are
    // destroyed when it ends, and leave the screen now.
    if (frameHolds.count > 1)
        for (FrameNode& n : frames_) n.glass->hide();
    std::vector<wchar_t>().swap(pathBuffer_);
}

}  // namespace tarnwell
