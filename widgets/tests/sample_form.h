// A small form description with one control of every kind, shared by the
// form tests.
#pragma once

#include <string>

namespace widgets::testing_support {

// Bounds are relative to the parent: Lamp at 70 20 in Box at 100 0 appears at 170, 20 in the
// client area, where the picture test looks for it, so moving a control means moving that test's
// regions too. Tests also find controls by object name, and the names after the On... keys must
// match the handler table passed when loading. EndTime names the menu Nothing before its block
// appears, which exercises a forward reference. Status has a second, empty panel that the picture
// test fills through index 1.
inline const std::string kSampleForm = R"(# every kind once
form Sample
  Caption = "Sample"
  ClientSize = 200 120
  Color = #808080
  Font = "MS Sans Serif" 8 #FFFFFF
  BorderStyle = dialog
  BorderIcons = systemmenu
  StayOnTop = true
  HelpContext = 15
  OnCreate = SampleCreate
  OnCloseQuery = SampleCloseQuery
  OnClose = SampleClose
  OnDestroy = SampleDestroy
  OnHelp = SampleHelp
end

object Box TGroupBox
  Parent = Sample
  Bounds = 100 0 100 90
  Color = #C0C0C0
  Caption = " Box "
end

object Knob TJvDialButton
  Parent = Box
  # the position comes after the range whatever the order in the block
  Position = 5
  Min = 0
  Max = 10
  Bounds = 10 14 53 53
  Color = #800000
  PointerColor = #00FF00
  Ticks = false
  OnMouseUp = KnobMouseUp
end

object Lamp TJvLED
  Parent = Box
  Bounds = 70 20
  ColorOn = #00FF00
  ColorOff = #808080
end

object Power TJvTransparentButton
  Parent = Box
  Bounds = 60 60 35 25
  Caption = "Off"
  Color = #000000
  Down = true
  GroupIndex = 1
  AllowAllUp = true
  BorderWidth = 2
  Transparent = false
  OnClick = PowerClick
end

object Value TLabel
  Parent = Sample
  Bounds = 4 96 6 13
  Caption = "0"
  FontColor = #FFFF00
end

object Logs TCheckBox
  Parent = Box
  Bounds = 8 70 41 17
  Caption = "log"
end

object EndTime TMaskEdit
  Parent = Sample
  Bounds = 2 62 96 24
  Color = #008000
  Font = "MS Sans Serif" 10 #FFFFFF
  EditMask = "99:99:99:999999;1;0"
  Text = "  :  :  :      "
  MaxLength = 15
  PopupMenu = Nothing
end

object Trace TImage
  Parent = Sample
  Bounds = 1 1 40 40
end

object Status TStatusBar
  Parent = Sample
  Bounds = 0 101 200 19
  Panel = 120 "Ready"
  Panel = 400 ""
  SizeGrip = false
  AutoHint = true
end

object Nothing TPopupMenu
end
)";

}  // namespace widgets::testing_support
