// Basic value types of the widget layer: colours, fonts, mouse and keyboard
// states, cursors, close actions and the event signatures every control uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace widgets {

class TObject;

// A colour as 0xRRGGBB (red in bits 16-23, blue in bits 0-7).
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x800000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x808000;
inline constexpr TColor clNavy = 0x000080;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x008080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;

// Font style bits.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font: family name, size in points, style bits and colour. Text is drawn at
// 96 dots per inch, so 8 points are 11 pixels and 10 points 13 pixels. The
// family "MS Sans Serif" (the window font of the forms) is drawn with the
// installed sans-serif font; any family falls back through fontconfig to a
// font that has the script of the text.
struct TFont {
  std::string Name = "MS Sans Serif";  // family
  int Size = 8;                        // points
  uint8_t Style = 0;                   // TFontStyle bits
  TColor Color = clBlack;              // text colour
  // Pixel height of the font at 96 dots per inch (points * 96 / 72, rounded).
  int PixelHeight() const { return (Size * 96 * 2 + 72) / 144; }
  bool operator==(const TFont&) const = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift-state bits of mouse and keyboard events.
enum TShiftStateBit : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = uint8_t;

// Mouse cursor shapes (the standard identifiers of the form toolkit).
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHourGlass = -11;

// What happens to a form after OnClose.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Help command passed to OnHelp when the user presses F1 (Data is then the
// help context of the form).
inline constexpr uint16_t HELP_CONTEXT = 1;

// Event signatures. Sender is the control (or form) that fires the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// Returns whether the help request was handled; CallHelp false keeps the
// toolkit's own help handling from running.
using THelpEvent = std::function<bool(uint16_t Command, intptr_t Data, bool& CallHelp)>;

// A rectangle in pixels: left, top, width, height.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

}  // namespace widgets
