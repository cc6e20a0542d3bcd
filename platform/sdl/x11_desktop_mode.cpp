/*
 * Remembers the desktop's display mode in a property on the X root window and later sets that mode
 * again through XRandR. desktopModeBefore() runs before a switch and either reads the property or
 * writes it; restoreDesktopMode() runs afterwards, finds the CRTC and a matching mode, sets it and
 * deletes the property. The property lives in the X server, so it outlasts the connection that
 * wrote it and other processes can read it. Both entry points open a private connection and swap
 * in an error handler that ignores errors, putting the previous one back only after the connection
 * is closed.
 */
#include "platform/sdl/x11_desktop_mode.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>

namespace platform::x11 {
namespace {

// The note on the root window: the desktop's width, height and refresh rate, as CARDINALs.
constexpr char NOTE_NAME[] = "GLIMMERHAUS_DESKTOP_MODE";

bool readNote(Display* display, DesktopMode& mode) {
    const Atom note = XInternAtom(display, NOTE_NAME, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, with type None and no items, so type, format and
    // count are all checked before the data is used.
    const bool read =
        XGetWindowProperty(display, DefaultRootWindow(display), note, 0, 3, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count == 3;
    if (read) {
        // Xlib hands back format 32 items as an array of long, even where long has 64 bits, so
        // reading them as 32-bit integers would give wrong values.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        mode = DesktopMode{static_cast<int>(values[0]), static_cast<int>(values[1]),
                           static_cast<int>(values[2])};
    }
    if (data != nullptr) XFree(data);
    return read && mode.width > 0 && mode.height > 0;
}

void writeNote(Display* display, const DesktopMode& mode) {
    // Xlib expects format 32 data as longs here too, matching the way readNote() reads them.
    const unsigned long values[3] = {static_cast<unsigned long>(mode.width),
                                     static_cast<unsigned long>(mode.height),
                                     static_cast<unsigned long>(mode.refresh)};
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, NOTE_NAME, False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 3);
}

double refreshOf(const XRRModeInfo& info) {
    if (info.hTotal == 0 || info.vTotal == 0) return 0.0;
    // Pixels per second divided by pixels per frame, blanking included: 25175000 / (800 * 525)
    // gives about 59.94 Hz.
    return static_cast<double>(info.dotClock) / (static_cast<double>(info.hTotal) * info.vTotal);
}

// The CRTC showing the primary output (or the first one that shows anything), as SDL's first
// display is.
RRCrtc gameCrtc(Display* display, XRRScreenResources* resources) {
    // This is 0 when no primary output is set; no output then matches it and the loop ends with
    // the first active CRTC.
    const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
    RRCrtc first = 0;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output == nullptr) continue;
        const RRCrtc crtc = output->crtc;
        XRRFreeOutputInfo(output);
        if (crtc == 0) continue;
        if (resources->outputs[i] == primary) return crtc;
        if (first == 0) first = crtc;
    }
    return first;
}

// The output's mode of that size whose refresh rate is nearest the one asked for.
RRMode modeFor(XRRScreenResources* resources, XRROutputInfo* output, const DesktopMode& mode) {
    RRMode best = 0;
    double bestDistance = 0.0;
    for (int i = 0; i < output->nmode; ++i) {
        for (int k = 0; k < resources->nmode; ++k) {
            const XRRModeInfo& info = resources->modes[k];
            if (info.id != output->modes[i] || static_cast<int>(info.width) != mode.width ||
                static_cast<int>(info.height) != mode.height) {
                continue;
            }
            // With an unknown refresh rate every candidate has distance 0, and the strict
            // comparison below keeps the first one in the output's list. Asked for 60, a 59.94 Hz
            // mode (distance 0.06) beats a 75 Hz one (distance 15).
            const double distance =
                mode.refresh > 0 ? std::fabs(refreshOf(info) - mode.refresh) : 0;
            if (best == 0 || distance < bestDistance) {
                best = info.id;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// A failed request here (a mode the server will not set) must not reach the game's own handler,
// which ends the game on any X error once it runs.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The screen must be large enough for the mode before a CRTC shows it.
void growScreen(Display* display, const DesktopMode& mode) {
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (width >= mode.width && height >= mode.height) return;
    // The physical size grows in proportion so that the reported dots per inch stay the same: 169
    // mm at 640 pixels becomes 507 mm at 1920. The check on zero avoids a division by zero.
    const int widthMm = DisplayWidthMM(display, screen) * mode.width / (width > 0 ? width : 1);
    const int heightMm = DisplayHeightMM(display, screen) * mode.height / (height > 0 ? height : 1);
    XRRSetScreenSize(display, DefaultRootWindow(display), mode.width, mode.height, widthMm,
                     heightMm);
}

bool setMode(Display* display, const DesktopMode& mode) {
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) return false;
    bool done = false;
    const RRCrtc crtc = gameCrtc(display, resources);
    XRRCrtcInfo* info = crtc != 0 ? XRRGetCrtcInfo(display, resources, crtc) : nullptr;
    if (info != nullptr && info->noutput > 0) {
        if (static_cast<int>(info->width) == mode.width &&
            static_cast<int>(info->height) == mode.height) {
            done = true;  // already there
        } else if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, info->outputs[0])) {
            if (const RRMode id = modeFor(resources, output, mode)) {
                growScreen(display, mode);
                // Position, rotation and outputs are passed back as they were read, so only the
                // mode changes.
                done = XRRSetCrtcConfig(display, resources, crtc, CurrentTime, info->x, info->y, id,
                                        info->rotation, info->outputs, info->noutput) == Success;
            }
            XRRFreeOutputInfo(output);
        }
    }
    if (info != nullptr) XRRFreeCrtcInfo(info);
    XRRFreeScreenResources(resources);
    return done;
}

}  // namespace

// With a 1920 x 1080 desktop and 640 x 480 wanted, the first game finds the sizes different,
// writes 1920 x 1080 and returns it. A second game finds 640 x 480 already showing, reads the note
// and returns 1920 x 1080 as well. If no valid note is found, the current mode is both noted and
// returned.
DesktopMode desktopModeBefore(const DesktopMode& current, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return current;
    // The handler is shared by the whole process, not tied to this connection, so the previous one
    // has to be put back before returning.
    auto* const previous = XSetErrorHandler(ignoreError);
    DesktopMode noted;
    const bool taken = current.width == width && current.height == height;
    DesktopMode desktop = current;
    if (taken && readNote(display, noted)) {
        desktop = noted;
    } else {
        writeNote(display, current);
    }
    // Closing sends the outstanding requests and waits for their errors, so it comes before the
    // previous handler returns; otherwise a late error would reach that handler.
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return desktop;
}

bool restoreDesktopMode(const DesktopMode& mode) {
    // A default DesktopMode has zero sizes, meaning no mode was noted, and is turned away before
    // any connection is opened.
    if (mode.width <= 0 || mode.height <= 0) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    auto* const previous = XSetErrorHandler(ignoreError);
    int eventBase = 0, errorBase = 0;
    const bool done = XRRQueryExtension(display, &eventBase, &errorBase) && setMode(display, mode);
    // The note goes even when the mode could not be set, so the result tells only about the mode.
    XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, NOTE_NAME, False));
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return done;
}

}  // namespace platform::x11
