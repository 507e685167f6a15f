#include "tracking/QuorvaneWM.h"

#include <algorithm>
#include <cwchar>

#include "glass/FireGlass.h"
#include "glass/FrameHold.h"
#include "glass/TargetCalls.h"
#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"

using namespace tarnwell;

bool eventBusy = false;
int32_t refreshCount = 0;

namespace {
constexpr DWORD kPathCapacity = 2048;

bool gone(HWND window)
{
    return !IsWindow(window) || !IsWindowVisible(window);
}
}  // namespace

QuorvaneWM::WalkGuard::WalkGuard(QuorvaneWM& m) : manager(m)
{
    ++frameHolds;
}

QuorvaneWM::WalkGuard::~WalkGuard()
{
    if (--frameHolds != 0) return;
    manager.sweep();
    // Let go of while this walk held it: this was its last use.
    if (manager.disposed_) delete &manager;
}

QuorvaneWM::QuorvaneWM(vcl::TWinControl* form, FrameSettings settings)
    : form_(form), settings_(std::move(settings)), pathBuffer_(kPathCapacity)
{
    glass::stopClipping(false);
}

void QuorvaneWM::dispose(QuorvaneWM* manager)
{
    if (!manager) return;
    if (frameHolds == 0) {
        delete manager;
        return;
    }
    // The walks that hold it still read its list; the outermost one deletes it.
    manager->disposed_ = true;
}

// Frames and nodes are released by destroyAllFrames, not here.
QuorvaneWM::~QuorvaneWM() = default;

void QuorvaneWM::handleWindowEvent(HWND window, int32_t code)
{
    // Every report counts here, also one that arrives while another is handled.
    noteScreenChange(window, code);
    if (!refused_.empty()) {
        // Also while busy: a hide must not be missed, or the next show would
        // find the window still refused.
        auto seenHidden = [](HWND w) { return !IsWindow(w) || !IsWindowVisible(w); };
        refused_.erase(std::remove_if(refused_.begin(), refused_.end(), seenHidden), refused_.end());
    }
    // Whichever window reports it, with or without a caption, and also while
    // busy: what counts is the window in front once the reports are handled.
    if (code == EVENT_ACTIVATE || code == EVENT_NCACTIVATE) activationOwed_ = true;
    if (eventBusy) {
        // Arrived inside another event's wait on a window: that event must
        // not be re-entered, but this one is not lost. A move that lands
        // between an event's placing of one edge and the next would otherwise
        // leave the edges placed before it where the window was.
        rememberMissed(window, code);
        return;
    }
    eventBusy = true;
    if (frameHolds == 0) sweep();  // frames removed while a frame's own handler held them
    struct Clear {
        ~Clear() { eventBusy = false; }
    } clearOnEveryWayOut;
    // Held for the whole event, so that a manager disposed of meanwhile (by a
    // shutdown run from a box shown inside it) outlives the event.
    WalkGuard hold(*this);

    handleOne(window, code, false);
    // Those that arrived meanwhile, in order; handling them may add more.
    while (!disposed_) {
        if (!missed_.empty()) {
            const MissedEvent m = missed_.front();
            missed_.erase(missed_.begin());
            handleOne(m.window, m.code, true);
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
        if (frameHolds != 1 || !anyDoomed()) break;
        sweep();
    }
}

bool QuorvaneWM::anyDoomed() const
{
    for (const FrameNode* n = frames; n; n = n->next)
        if (n->doomed) return true;
    return false;
}

void QuorvaneWM::noteScreenChange(HWND window, int32_t code)
{
    // Runs for every report of the desktop while its sender waits: no call to
    // the reported window, one query of its rectangle at most.
    const ScreenChange change = screenChangeOf(code);
    if (change == ScreenChange::None || !frames) return;
    // The frames' own windows change with every glass made: counting them
    // would have the glass wake itself.
    for (FrameNode* n = frames; n; n = n->next)
        if (n->glass->ownsWindow(window)) return;
    RECT r;
    const bool known = GetWindowRect(window, &r) != FALSE;
    const IntRect now = known ? toIntRect(r) : IntRect{0, 0, 0, 0};
    IntRect before{0, 0, 0, 0};
    bool beforeKnown = false;
    if (change == ScreenChange::Anywhere) {
        const uintptr_t key = reinterpret_cast<uintptr_t>(window);
        if (known) beforeKnown = windowPlaces_.swap(key, now, before);
        if (code == EVENT_DESTROY || !known) windowPlaces_.forget(key);
        // A window that appears or goes changes the screen only where it is:
        // where it was before it was shown lay off the screen.
        if (!beforeKnown && (code == EVENT_SHOWN || code == EVENT_HIDDEN || code == EVENT_DESTROY)) {
            before = now;
            beforeKnown = known;
        }
    }
    for (FrameNode* n = frames; n; n = n->next) {
        if (n->doomed) continue;
        // A window drawn in, or moved, away from a title area leaves its glass as it is.
        if (!changeReaches(change, known, now, beforeKnown, before, toIntRect(n->glass->titleGlass().lookedAt()))) continue;
        n->glass->glassWatch.markStale();
    }
}

void QuorvaneWM::rememberMissed(HWND window, int32_t code)
{
    switch (code) {
    case EVENT_SHOWN:
    case EVENT_HIDDEN:
    case EVENT_SETTEXT:
    case EVENT_POSCHANGED:
    case EVENT_DESTROY:
        break;
    default:
        return;  // nothing the manager does for it
    }
    for (const MissedEvent& m : missed_)
        if (m.window == window && m.code == code) return;
    // Bounded: a storm of reports from windows without end must not grow the
    // program without end. Beyond it they are dropped, as they were before.
    if (missed_.size() < kMissedCapacity) missed_.push_back(MissedEvent{window, code});
}

void QuorvaneWM::handleOne(HWND window, int32_t code, bool late)
{
    if (!HasCaption(static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE))) || !IsWindowVisible(window) ||
        !IsWindow(window)) {
        pruneFrames();
        return;
    }
    switch (code) {
    case EVENT_SHOWN:
        // One show reports "shown" twice, the second often inside the first's
        // caption cut: a window framed meanwhile needs nothing more.
        if (late && hasFrame(window)) break;
        decorate(window);
        break;
    case EVENT_SETTEXT:
        if (FireGlass* glass = findFrame(window)) {
            glass->readTitle();
            glass->refreshGlass();
            glass->paintEdge(EdgeTop, true);
        }
        break;
    case EVENT_POSCHANGED:
        if (late) {
            // Most late moves are the echo of the event's own caption cut,
            // which changes no place: the frame is re-placed only when one of
            // its windows is not where the window's rectangle puts it now, or
            // not directly below the window (a report of the window brought to
            // the front changes its stacking alone).
            FireGlass* glass = findFrame(window);
            if (glass && !(glass->framePlaced() && glass->frameStacked())) updateFrames(window, true);
            break;
        }
        updateFrames(window, true);
        refreshAll();
        break;
    case EVENT_DESTROY:
        pruneFrames();
        break;
    default:
        break;
    }
}

void QuorvaneWM::decorate(HWND window)
{
    // Once captions are being given back, a window shown meanwhile is not cut
    // again: it would keep its cut after the hook is gone.
    if (pathBuffer_.empty() || switchingOff_) return;
    HWND root = GetAncestor(window, GA_ROOTOWNER);
    wchar_t* const path = pathBuffer_.data();
    if (!windowImagePath(root, path, static_cast<DWORD>(pathBuffer_.size()))) return;
    for (wchar_t* p = path; *p; ++p) *p = static_cast<wchar_t>(towlower(*p));
    if (!chosen(window, path)) return;
    if (std::find(refused_.begin(), refused_.end(), window) != refused_.end()) return;
    glass::sendClip(window, CLIP_CAPTION);
    try {
        addFrame(window);
    } catch (...) {
        refused_.push_back(window);
        throw;
    }
    updateFrames(window, true);
}

bool QuorvaneWM::windowImagePath(HWND window, wchar_t* buffer, DWORD capacity)
{
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    return glass::windowProgramPath(window, module, buffer, capacity);
}

bool QuorvaneWM::chosen(HWND window, const wchar_t* path) const
{
    WindowOrigin origin;
    origin.ownerPath = path;
    if (settings_.custom) {
        // Only the settings look further than the root owner's module: at the
        // program file of the window's process (a window a system library
        // made for a program is that program's), at its parent, and at
        // whether it is one of Tarnwell's own windows.
        wchar_t process[kPathCapacity];
        if (glass::windowProgramPath(window, nullptr, process, kPathCapacity)) origin.processPath = process;
        origin.topLevel = GetAncestor(window, GA_PARENT) == GetDesktopWindow();
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        origin.ownProgram = pid == GetCurrentProcessId();
    }
    return frameChosen(settings_, origin);
}

bool QuorvaneWM::addFrame(HWND window)
{
    if (hasFrame(window)) return false;
    std::unique_ptr<FireGlass> glass;
    try {
        glass.reset(new FireGlass(form_));  // a failure raises before anything is listed
    } catch (...) {
        // Its caption was cut away for the frame that could not be built.
        glass::sendClip(window, UNCLIP_CAPTION);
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
    FrameNode* node = new FrameNode;
    node->glass = std::move(glass);
    node->next = frames;
    if (frames) frames->prev = node;
    frames = node;
    ++frameCount;
    showCount();
    return true;
}

FireGlass* QuorvaneWM::findFrame(HWND window)
{
    for (FrameNode* n = frames; n; n = n->next)
        if (!n->doomed && n->glass->target == window) return n->glass.get();
    return nullptr;
}

bool QuorvaneWM::hasFrame(HWND window)
{
    return findFrame(window) != nullptr;
}

void QuorvaneWM::removeNode(FrameNode* node)
{
    node->doomed = true;
    --frameCount;
    showCount();
    if (frameHolds == 0) sweep();
}

// Destroys the frames of removed nodes and frees the nodes. Runs only when no
// walk holds a node: a nested event during a walk merely marks them.
void QuorvaneWM::sweep()
{
    ++frameHolds;  // destructors send messages, and events may arrive meanwhile
    for (bool again = true; again;) {
        again = false;
        for (FrameNode* n = frames; n; n = n->next) {
            if (!n->doomed) continue;
            if (n->prev) n->prev->next = n->next;
            else frames = n->next;
            if (n->next) n->next->prev = n->prev;
            // Hidden and shown again while the list was held: a newer frame
            // has cut the caption since, and this one must not give it back.
            if (findFrame(n->glass->target)) n->glass->target = nullptr;
            n->glass.reset();
            delete n;
            again = true;
            break;
        }
    }
    --frameHolds;
}

void QuorvaneWM::pruneFrames()
{
    WalkGuard walk(*this);
    for (FrameNode* n = frames; n; n = n->next)
        if (!n->doomed && gone(n->glass->target)) removeNode(n);
}

void QuorvaneWM::updateFrames(HWND window, bool full)
{
    WalkGuard walk(*this);
    pruneFrames();
    for (FrameNode* n = frames; n; n = n->next) {
        if (n->doomed) continue;
        n->glass->readTitle();
        if (n->glass->target == window) {
            FireGlass::MeasureOnce once(*n->glass);
            for (int e = 0; e < 4 && !n->doomed; ++e) n->glass->paintEdge(e, full);
        }
    }
    // Within the walk: its end may delete a manager disposed of meanwhile.
    showCount();
}

void QuorvaneWM::showCount()
{
    // Asked for at every move of a framed window: a caption set again to the
    // same text would only repaint it and be reported back by the hook.
    if (frameCount == shownCount_) return;
    shownCount_ = frameCount;
    form_->SetCaption(L"Vellumar : Windows " + std::to_wstring(frameCount));
}

void QuorvaneWM::refreshAll()
{
    ++refreshCount;
    // The timer runs on with no frame left: then counting the call is all there is to do.
    if (!frames) return;
    if (frameHolds == 0) sweep();
    WalkGuard walk(*this);
    for (FrameNode* n = frames; n; n = n->next) {
        if (n->doomed) continue;
        if (refreshCount >= 5) {
            n->glass->readTitle();
            n->glass->paintEdge(EdgeTop, true);
            refreshCount = 0;
        }
        // Only a glass that may show an old picture looks at the screen again.
        if (!n->doomed && n->glass->glassWatch.due(glassClock(), renderMode)) n->glass->refreshGlass();
    }
}

// The window whose frame is to show active: the foreground window, or the
// target of the frame whose own window is in front (its window menu's owner
// while the menu is open: the window stays active, as under its own caption).
HWND QuorvaneWM::frontWindow()
{
    const HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (!front || !GetWindowThreadProcessId(front, &process) || process != GetCurrentProcessId()) return front;
    for (FrameNode* n = frames; n; n = n->next)
        if (!n->doomed && n->glass->ownsWindow(front)) return n->glass->target;
    return front;
}

void QuorvaneWM::followActive()
{
    const HWND front = frontWindow();
    if (front == front_) return;
    const HWND before = front_;
    front_ = front;
    WalkGuard walk(*this);
    if (FireGlass* glass = findFrame(before)) glass->setActive(false);
    if (FireGlass* glass = findFrame(front)) glass->setActive(true);
}

void QuorvaneWM::unclipAll()
{
    switchingOff_ = true;
    // From here on no request to cut a caption leaves the program: a report
    // handled while a request below waits would otherwise repaint a frame,
    // cut its window again, and leave it cut once the hook is gone.
    glass::stopClipping(true);
    WalkGuard walk(*this);
    for (FrameNode* n = frames; n; n = n->next)
        if (!n->doomed) glass::sendClip(n->glass->target, UNCLIP_CAPTION);
}

void QuorvaneWM::destroyAllFrames()
{
    switchingOff_ = true;
    WalkGuard walk(*this);
    for (FrameNode* n = frames; n; n = n->next)
        if (!n->doomed) removeNode(n);
    // An outer walk holds the frames (the shutdown runs inside it): they are
    // destroyed when it ends, and leave the screen now.
    if (frameHolds > 1)
        for (FrameNode* n = frames; n; n = n->next) n->glass->hide();
    frameCount = 0;
    std::vector<wchar_t>().swap(pathBuffer_);
}
