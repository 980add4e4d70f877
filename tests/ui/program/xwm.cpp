// A small window-manager stand-in for the tests that start the real program
// under a bare X server: it lists the program's real top-level windows (mapped,
// larger than the toolkit's 1x1 leader window) and asks one of them to close
// the way a window manager does, with a WM_DELETE_WINDOW client message.
//
//   vx-xwm list               one line per window: id, width x height, title
//   vx-xwm close TITLE        closes the largest window whose title starts with TITLE
//   vx-xwm has TITLE          exit 0 when such a window is shown, 1 otherwise
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Shown {
    Window id;
    int width;
    int height;
    std::string title;
};

std::string titleOf(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        out.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        if (!out.empty()) return out;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        out = name;
        XFree(name);
    }
    return out;
}

std::vector<Shown> shownWindows(Display* d) {
    std::vector<Shown> out;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &n) == 0) return out;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) == 0) continue;
        if (a.map_state != IsViewable || a.override_redirect) continue;
        if (a.width <= 1 || a.height <= 1) continue;
        out.push_back({children[i], a.width, a.height, titleOf(d, children[i])});
    }
    if (children != nullptr) XFree(children);
    return out;
}

const Shown* findByTitle(const std::vector<Shown>& all, const char* prefix) {
    const Shown* best = nullptr;
    for (const Shown& s : all) {
        if (s.title.rfind(prefix, 0) != 0) continue;
        if (best == nullptr || s.width * s.height > best->width * best->height) best = &s;
    }
    return best;
}

bool askToClose(Display* d, Window w) {
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom* list = nullptr;
    int count = 0;
    bool supported = false;
    if (XGetWMProtocols(d, w, &list, &count) != 0) {
        for (int i = 0; i < count; ++i) supported = supported || list[i] == del;
        XFree(list);
    }
    if (!supported) return false;
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(del);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx-xwm list | close TITLE | has TITLE\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "vx-xwm: cannot open the display\n");
        return 2;
    }
    const std::string cmd = argv[1];
    const std::vector<Shown> all = shownWindows(d);
    int rc = 0;
    if (cmd == "list") {
        for (const Shown& s : all)
            std::printf("0x%lx %dx%d %s\n", static_cast<unsigned long>(s.id), s.width, s.height,
                        s.title.c_str());
    } else if ((cmd == "close" || cmd == "has") && argc >= 3) {
        const Shown* s = findByTitle(all, argv[2]);
        if (s == nullptr) {
            rc = 1;
        } else if (cmd == "close" && !askToClose(d, s->id)) {
            std::fprintf(stderr, "vx-xwm: the window does not take WM_DELETE_WINDOW\n");
            rc = 1;
        }
    } else {
        rc = 2;
    }
    XCloseDisplay(d);
    return rc;
}
