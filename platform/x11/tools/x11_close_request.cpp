// x11_close_request WINDOW: asks the window with the given identifier
// (decimal or 0x hexadecimal) to close, as a window manager's close box does
// (a WM_DELETE_WINDOW client message). For tests on a display without a
// window manager. Exit code 0 when the request was sent.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: x11_close_request WINDOW\n", stderr);
    return 2;
  }
  const unsigned long window = std::strtoul(argv[1], nullptr, 0);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fputs("x11_close_request: cannot open the display\n", stderr);
    return 1;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return sent ? 0 : 1;
}
