// The display's events: exposure, the window's place on the screen, the
// close box, and mouse, wheel, key and keyboard-focus input handed to the
// owner's input callback.
#include "x11/x11_state.h"

#include <X11/keysym.h>


namespace plat::x11 {
namespace {

Key KeyOf(KeySym sym) {
  switch (sym) {
    case XK_F1: return Key::F1;
    case XK_BackSpace: return Key::Backspace;
    case XK_Delete: case XK_KP_Delete: return Key::Delete;
    case XK_Left: case XK_KP_Left: return Key::Left;
    case XK_Right: case XK_KP_Right: return Key::Right;
    case XK_Home: case XK_KP_Home: return Key::Home;
    case XK_End: case XK_KP_End: return Key::End;
    case XK_Up: case XK_KP_Up: return Key::Up;
    case XK_Down: case XK_KP_Down: return Key::Down;
    case XK_Tab: case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return: case XK_KP_Enter: return Key::Enter;
    case XK_Escape: return Key::Escape;
    default: return Key::Other;
  }
}

void Modifiers(InputEvent& e, unsigned int state) {
  e.shift = (state & ShiftMask) != 0;
  e.control = (state & ControlMask) != 0;
}

// Hands `e` to the owner. The callback may take the window off the screen
// or destroy it: it runs on a copy of the callbacks.
void Deliver(OnScreen& w, const InputEvent& e) {
  const std::shared_ptr<const ScreenCallbacks> callbacks = w.callbacks;
  if (callbacks && callbacks->input) callbacks->input(e);
}

}  // namespace

void HandleEvent(DisplayState& s, XEvent& event) {
  OnScreen* w = FindNative(event.xany.window);
  if (w == nullptr) return;
  InputEvent in;
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) {
        w->exposed = true;
        w->shared->dirty = true;
        w->paintNow = true;
      }
      return;
    case MapNotify:
      UpdateOrigin(s, *w);
      return;
    case ConfigureNotify:
      Resize(*w, event.xconfigure.width, event.xconfigure.height);
      UpdateOrigin(s, *w);
      return;
    case UnmapNotify:
      w->exposed = false;
      return;
    case ClientMessage:
      if (event.xclient.message_type == s.wmProtocols && static_cast<Atom>(event.xclient.data.l[0]) == s.wmDelete) {
        in.kind = InputKind::CloseBox;
        Deliver(*w, in);
      }
      return;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = event.xbutton.button;
      in.x = event.xbutton.x;
      in.y = event.xbutton.y;
      Modifiers(in, event.xbutton.state);
      if (b == Button4 || b == Button5) {
        if (event.type == ButtonRelease) return;
        in.kind = InputKind::Wheel;
        in.wheelSteps = b == Button4 ? 1 : -1;
      } else if (b >= Button1 && b <= Button3) {
        in.kind = event.type == ButtonPress ? InputKind::MouseDown : InputKind::MouseUp;
        in.button = b == Button1 ? MouseButton::Left : b == Button2 ? MouseButton::Middle : MouseButton::Right;
      } else {
        return;
      }
      Deliver(*w, in);
      return;
    }
    case MotionNotify: {
      // Only the latest position of a burst of motion counts; motion after
      // another event stays behind it.
      XEvent next;
      while (XEventsQueued(s.display, QueuedAlready) > 0) {
        XPeekEvent(s.display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
        XNextEvent(s.display, &event);
      }
      in.kind = InputKind::MouseMove;
      in.x = event.xmotion.x;
      in.y = event.xmotion.y;
      Modifiers(in, event.xmotion.state);
      Deliver(*w, in);
      return;
    }
    case FocusIn:
    case FocusOut:
      // Focus moving between the window and its inside, or a grab of the
      // keyboard coming and going, leaves the input where it was. With the
      // focus at the pointer (no window manager) the window under the
      // pointer has the keys: those changes count.
      if (event.xfocus.detail == NotifyInferior || event.xfocus.mode == NotifyGrab ||
          event.xfocus.mode == NotifyUngrab)
        return;
      in.kind = event.type == FocusIn ? InputKind::FocusGained : InputKind::FocusLost;
      Deliver(*w, in);
      return;
    case KeyPress: {
      char buffer[8] = {};
      KeySym sym = 0;
      const int n = XLookupString(&event.xkey, buffer, sizeof buffer, &sym, nullptr);
      Modifiers(in, event.xkey.state);
      in.key = KeyOf(sym);
      if (in.key != Key::Other) {
        in.kind = InputKind::Key;
      } else if (n == 1 && static_cast<unsigned char>(buffer[0]) >= 0x20 && buffer[0] != 0x7F) {
        in.kind = InputKind::Char;
        in.ch = static_cast<unsigned char>(buffer[0]);  // Latin-1
      } else {
        return;
      }
      Deliver(*w, in);
      return;
    }
    default:
      return;
  }
}

}  // namespace plat::x11
