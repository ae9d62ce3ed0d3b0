// The server's window of a window on the screen: creation with its caption,
// close box, border and stay-on-top state, and painting the owner's pixels.
#include "x11/x11_state.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plat/utf_text.h"

namespace plat::x11 {
namespace {

// Where the picture does not reach: grey.
constexpr uint32_t kUnpainted = 0x808080;

// Latin-1 for the old name property: other characters show as '?'.
std::string Latin1(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
  return out;
}

void PutPixels(DisplayState& s, OnScreen& p) {
  const int w = p.width, h = p.height;
  if (s.directPixels) {
    XImage* image = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(p.pixels.data()), static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), 32, w * 4);
    if (image == nullptr) return;
    XPutImage(s.display, p.window, s.gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    image->data = nullptr;  // the pixels stay ours
    XDestroyImage(image);
    return;
  }
  // Any other visual: the server's pixel values one by one.
  XImage* image = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
  if (image == nullptr) return;
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return;
  }
  auto scale = [](uint32_t v, unsigned long mask) -> unsigned long {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return ((v * top + 127) / 255) << shift;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = p.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      XPutPixel(image, x, y,
                scale((c >> 16) & 0xFF, s.visual->red_mask) | scale((c >> 8) & 0xFF, s.visual->green_mask) |
                    scale(c & 0xFF, s.visual->blue_mask));
    }
  XPutImage(s.display, p.window, s.gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XDestroyImage(image);
}

}  // namespace

bool CreateNativeWindow(DisplayState& s, OnScreen& p, const ScreenStyle& style) {
  ::Display* d = s.display;
  const ::Window root = RootWindow(d, s.screen);
  int x = style.left, y = style.top;
  if (style.centerOnScreen) {
    x = std::max(0, (DisplayWidth(d, s.screen) - p.width) / 2);
    y = std::max(0, (DisplayHeight(d, s.screen) - p.height) / 2);
  }
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(d, s.screen);
  a.border_pixel = BlackPixel(d, s.screen);
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                 StructureNotifyMask | FocusChangeMask;
  a.bit_gravity = NorthWestGravity;
  p.window = XCreateWindow(d, root, x, y, static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWBorderPixel | CWEventMask | CWBitGravity, &a);
  if (p.window == 0) return false;

  XSizeHints* size = XAllocSizeHints();
  if (size) {
    size->flags = PPosition | PSize;
    size->x = x;
    size->y = y;
    size->width = p.width;
    size->height = p.height;
    if (style.dialogFrame) {
      size->flags |= PMinSize | PMaxSize;
      size->min_width = size->max_width = p.width;
      size->min_height = size->max_height = p.height;
    }
    XSetWMNormalHints(d, p.window, size);
    XFree(size);
  }
  XWMHints* hints = XAllocWMHints();
  if (hints) {
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(d, p.window, hints);
    XFree(hints);
  }
  XClassHint* cls = XAllocClassHint();
  if (cls) {
    char name[] = "littlescope";
    char klass[] = "LittleScope";
    cls->res_name = name;
    cls->res_class = klass;
    XSetClassHint(d, p.window, cls);
    XFree(cls);
  }
  // The close box asks instead of destroying the window.
  Atom protocols[] = {s.wmDelete};
  XSetWMProtocols(d, p.window, protocols, 1);
  // The title bar's buttons and what the window manager may do with the
  // window, in the hints most window managers read.
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } motif{};
  motif.flags = 1 | 2;            // functions and decorations given
  motif.functions = 4;            // move
  motif.decorations = 2 | 8;      // border, title
  if (style.systemMenu) {
    motif.functions |= 32;        // close
    motif.decorations |= 16;      // menu
  }
  if (style.minimizeBox) {
    motif.functions |= 8;
    motif.decorations |= 32;
  }
  if (style.maximizeBox && !style.dialogFrame) {
    motif.functions |= 16;
    motif.decorations |= 64;
  }
  if (!style.dialogFrame) {
    motif.functions |= 2;         // resize
    motif.decorations |= 4;
  }
  XChangeProperty(d, p.window, s.motifHints, s.motifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&motif), 5);
  if (style.stayOnTop) {
    // Set before the window is mapped, the window manager takes it as the
    // window's first state.
    XChangeProperty(d, p.window, s.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&s.netWmStateAbove), 1);
  }
  SetNativeCaption(s, p, style.caption);
  p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), kUnpainted);
  return true;
}

void SetNativeCaption(DisplayState& s, OnScreen& p, const std::u16string& caption) {
  if (p.window == 0 || (caption == p.caption && !p.caption.empty())) return;
  p.caption = caption;
  const std::string utf8 = Utf8FromUtf16(caption);
  XChangeProperty(s.display, p.window, s.netWmName, s.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  const std::string latin = Latin1(caption);
  XStoreName(s.display, p.window, latin.c_str());
}

void SetStayOnTop(DisplayState& s, OnScreen& p, bool above) {
  if (p.window == 0) return;
  // A window already mapped asks the window manager (add 1, remove 0).
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = p.window;
  e.xclient.message_type = s.netWmState;
  e.xclient.format = 32;
  e.xclient.data.l[0] = above ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(s.netWmStateAbove);
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(s.display, RootWindow(s.display, s.screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
}

void DestroyNativeWindow(DisplayState& s, OnScreen& p) {
  if (p.window != 0) XDestroyWindow(s.display, p.window);
  p.window = 0;
}

void UpdateOrigin(DisplayState& s, OnScreen& p) {
  int x = 0, y = 0;
  ::Window child = 0;
  if (p.window == 0 || !XTranslateCoordinates(s.display, p.window, RootWindow(s.display, s.screen), 0, 0, &x, &y, &child))
    return;
  p.shared->originX.store(x);
  p.shared->originY.store(y);
}

void Resize(OnScreen& p, int width, int height) {
  if (width <= 0 || height <= 0 || (width == p.width && height == p.height)) return;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kUnpainted);
  // The whole area again: the server keeps the old picture at the top left
  // and exposes only what is new, and a picture may depend on the size.
  p.shared->dirty = true;
  p.paintNow = true;
}

void PaintNow(DisplayState& s, OnScreen& p) {
  p.shared->dirty.store(false, std::memory_order_relaxed);
  p.paintNow = false;
  p.lastPaint = Clock::now();
  ++p.paints;
  struct Cost {
    OnScreen& p;
    ~Cost() { p.paintCost = Clock::now() - p.lastPaint; }
  } cost{p};
  // A copy: the paint may take the window off the screen.
  const std::shared_ptr<const ScreenCallbacks> callbacks = p.callbacks;
  if (!callbacks || !callbacks->paint) return;
  ScreenFrame frame;
  frame.clientWidth = p.width;
  frame.clientHeight = p.height;
  callbacks->paint(frame);
  if (p.gone) return;
  // The picture at the top left; what it does not cover stays grey.
  const int w = std::clamp(frame.width, 0, p.width), h = std::clamp(frame.height, 0, p.height);
  const bool whole = frame.pixels.size() >= static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool inside = whole && x < w && y < h;
      p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] =
          inside ? frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)] &
                       0xFFFFFFu
                 : kUnpainted;
    }
  if (!frame.caption.empty()) SetNativeCaption(s, p, frame.caption);
  PutPixels(s, p);
}

}  // namespace plat::x11
