// Building a form from its description: kinds, parents, inherited fonts and
// colours, properties in two passes (settings, then state), event bindings.
#include "form_builder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "widgets/draw/surface.h"
#include "text_preparation.h"
#include "plat/resource.h"
#include "widgets/check_box.h"
#include "widgets/dial_button.h"
#include "widgets/group_box.h"
#include "widgets/image.h"
#include "widgets/label.h"
#include "widgets/led.h"
#include "widgets/mask_edit.h"
#include "widgets/panel.h"
#include "widgets/popup_menu.h"
#include "widgets/status_bar.h"
#include "widgets/text.h"
#include "widgets/transparent_button.h"

namespace widgets {

namespace {

// Keys that may repeat in a block (one entry per line).
const std::set<std::string> kRepeatable = {"Panel", "Item"};
// State keys, applied after all other keys of their block.
const std::set<std::string> kStateKeys = {"Position", "Down", "Checked", "Status", "Text"};

// Holds references, so it must not outlive the Build call that made it. The object name is there
// for error messages.
struct Context {
  TForm& form;
  const THandlerTable& handlers;
  std::string objectName;
};

// Looks the handler up by name, then asks the variant for exactly the type of `target`. A handler
// with the wrong signature is thus refused while the form loads, not when the event fires.
template <class Event>
void Bind(const Context& ctx, const DescProperty& p, Event& target) {
  const THandler* h = ctx.handlers.Find(p.value);
  if (!h) {
    throw FormDescriptionError(p.line, p.key + " of " + ctx.objectName + ": handler \"" + p.value +
                                           "\" is not registered by the form");
  }
  const Event* fn = std::get_if<Event>(h);
  if (!fn) {
    throw FormDescriptionError(p.line, p.key + " of " + ctx.objectName + ": handler \"" + p.value +
                                           "\" has another signature");
  }
  // The function is copied, so the event does not depend on the handler table afterwards.
  target = *fn;
}

// Reads each word as an integer, then checks the count, both limits included. With limits 4 and 4
// the message says "expected 4 integers", with 2 and 4 "expected 2 to 4 integers".
std::vector<int> Ints(const DescProperty& p, size_t minCount, size_t maxCount) {
  std::vector<int> out;
  // Each word is wrapped as a property of its own with the original key and line, so ParseInt can
  // work on a single word.
  for (const std::string& w : SplitWords(p)) out.push_back(ParseInt({p.key, w, p.line}));
  if (out.size() < minCount || out.size() > maxCount) {
    throw FormDescriptionError(p.line, p.key + ": expected " + std::to_string(minCount) +
                                           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                                           " integers");
  }
  return out;
}

// Name, size and style come from the property; the colour stays that of `base` unless a #RRGGBB
// word is given. With a bold red base, a family followed by "10 italic" gives size 10, italic but
// not bold, and still red.
TFont ParseFont(const DescProperty& p, const TFont& base) {
  const auto words = SplitWords(p);
  if (words.size() < 2) throw FormDescriptionError(p.line, "Font: expected \"family\" size [styles] [#RRGGBB]");
  TFont f = base;
  f.Name = ToUtf8(ParseQuoted(words[0], p.line));
  f.Size = ParseInt({p.key, words[1], p.line});
  if (f.Size <= 0 || f.Size > 200) throw FormDescriptionError(p.line, "Font: size out of range");
  // Cleared so that styles of the base font do not mix with the listed ones.
  f.Style = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Styles add up and may stand in any order after the size; of several colours the last one
    // stays.
    if (w == "bold") f.Style |= fsBold;
    else if (w == "italic") f.Style |= fsItalic;
    else if (w == "underline") f.Style |= fsUnderline;
    else if (w == "strikeout") f.Style |= fsStrikeOut;
    else if (!w.empty() && w[0] == '#') f.Color = ParseColor({p.key, w, p.line});
    else throw FormDescriptionError(p.line, "Font: unknown word \"" + w + "\"");
  }
  return f;
}

// Properties every visible control has. Returns false for another key.
bool ApplyCommon(TControl& c, const DescProperty& p, std::vector<std::pair<TControl*, const DescProperty*>>& popups) {
  const std::string& k = p.key;
  if (k == "Parent") return true;  // handled when the control is created
  if (k == "Bounds") {
    const auto v = Ints(p, 4, 4);
    if (v[2] < 0 || v[3] < 0) throw FormDescriptionError(p.line, "Bounds: negative size");
    c.SetBounds(v[0], v[1], v[2], v[3]);
  } else if (k == "Left") c.SetLeft(ParseInt(p));
  else if (k == "Top") c.SetTop(ParseInt(p));
  else if (k == "Width") c.SetWidth(ParseInt(p));
  else if (k == "Height") c.SetHeight(ParseInt(p));
  else if (k == "Caption") c.SetCaption(ParseQuoted(p));
  else if (k == "Color") c.SetColor(ParseColor(p));
  else if (k == "Font") c.SetFont(ParseFont(p, c.Font()));
  else if (k == "FontColor") c.SetFontColor(ParseColor(p));
  else if (k == "Visible") c.SetVisible(ParseBool(p));
  else if (k == "Enabled") c.SetEnabled(ParseBool(p));
  else if (k == "Hint") c.SetHint(ParseQuoted(p));
  else if (k == "ShowHint") c.SetShowHint(ParseBool(p));
  else if (k == "HelpContext") c.SetHelpContext(ParseInt(p));
  else if (k == "Tag") c.Tag = ParseInt(p);
  else if (k == "PopupMenu") popups.emplace_back(&c, &p);
  else return false;
  return true;
}

using KindApplier = std::function<bool(TComponent&, const DescProperty&, const Context&)>;

// What Build needs to know about a kind: how to create it and which keys it understands beyond the
// common ones.
struct KindInfo {
  std::function<std::unique_ptr<TComponent>()> make;
  // Returns false for a key it does not know. It is asked before ApplyCommon, so a kind can take
  // over a common key, as TJvLED does with Bounds.
  KindApplier apply;  // kind-specific keys
  // A visual kind must name a Parent; a non-visual one may leave it out, and if it names one, that
  // must be the form.
  bool visual = true;
};

// The cast is unchecked. It holds because Build passes an applier just the component that `make`
// of the same table entry created.
template <class T>
T& As(TComponent& c) {
  return static_cast<T&>(c);
}

// The table is built on the first call and kept, so references to its entries stay valid. A new
// kind needs an entry here; its keys must also be added to kStateKeys or kRepeatable if they set
// state or may repeat.
const std::map<std::string, KindInfo>& Kinds() {
  static const std::map<std::string, KindInfo> kinds = {
      {"TLabel",
       {[] { return std::make_unique<TLabel>(); },
        [](TComponent& c, const DescProperty& p, const Context&) {
          auto& l = As<TLabel>(c);
          if (p.key == "AutoSize") l.SetAutoSize(ParseBool(p));
          else if (p.key == "Transparent") l.SetTransparent(ParseBool(p));
          else return false;
          return true;
        }}},
      {"TPanel",
       {[] { return std::make_unique<TPanel>(); },
        [](TComponent& c, const DescProperty& p, const Context&) {
          if (p.key != "BevelWidth") return false;
          As<TPanel>(c).SetBevelWidth(ParseInt(p));
          return true;
        }}},
      {"TGroupBox",
       {[] { return std::make_unique<TGroupBox>(); },
        [](TComponent&, const DescProperty&, const Context&) { return false; }}},
      {"TStatusBar",
       {[] { return std::make_unique<TStatusBar>(); },
        [](TComponent& c, const DescProperty& p, const Context&) {
          auto& s = As<TStatusBar>(c);
          if (p.key == "Panel") {
            const auto words = SplitWords(p);
            if (words.size() != 2) throw FormDescriptionError(p.line, "Panel: expected <width> \"text\"");
            TStatusPanel panel;
            panel.Width = ParseInt({p.key, words[0], p.line});
            panel.Text = ParseQuoted(words[1], p.line);
            // Each Panel line appends one panel, so the panels stand in the order of their lines.
            s.Panels().push_back(panel);
          } else if (p.key == "SizeGrip") s.SetSizeGrip(ParseBool(p));
          else if (p.key == "AutoHint") s.SetAutoHint(ParseBool(p));
          else return false;
          return true;
        }}},
      {"TCheckBox",
       {[] { return std::make_unique<TCheckBox>(); },
        [](TComponent& c, const DescProperty& p, const Context& ctx) {
          auto& b = As<TCheckBox>(c);
          // Checked is a state key and OnClick an event, so the box gets its first value while
          // OnClick is still unbound.
          if (p.key == "Checked") b.SetChecked(ParseBool(p));
          else if (p.key == "OnClick") Bind(ctx, p, b.OnClick);
          else return false;
          return true;
        }}},
      {"TMaskEdit",
       {[] { return std::make_unique<TMaskEdit>(); },
        [](TComponent& c, const DescProperty& p, const Context& ctx) {
          auto& e = As<TMaskEdit>(c);
          if (p.key == "EditMask") {
            // The setter knows nothing of the description, so its complaint about a mask is turned
            // into an error that carries the line.
            try {
              e.SetEditMask(ParseQuoted(p));
            } catch (const std::invalid_argument& ex) {
              throw FormDescriptionError(p.line, std::string("EditMask: ") + ex.what());
            }
          } else if (p.key == "Text") e.SetText(ParseQuoted(p));
          else if (p.key == "MaxLength") e.SetMaxLength(ParseInt(p));
          else if (p.key == "OnChange") Bind(ctx, p, e.OnChange);
          else return false;
          return true;
        }}},
      {"TImage",
       {[] { return std::make_unique<TImage>(); },
        [](TComponent& c, const DescProperty& p, const Context&) {
          if (p.key != "Picture") return false;
          // Just the name is stored here; Build loads the picture once all objects exist.
          As<TImage>(c).SetPictureName(p.value);
          return true;
        }}},
      {"TPopupMenu",
       {[] { return std::make_unique<TPopupMenu>(); },
        [](TComponent& c, const DescProperty& p, const Context& ctx) {
          auto& m = As<TPopupMenu>(c);
          if (p.key == "Item") m.Items().push_back({ParseQuoted(p), nullptr});
          else if (p.key == "AutoPopup") m.SetAutoPopup(ParseBool(p));
          else if (p.key == "OnPopup") Bind(ctx, p, m.OnPopup);
          else if (p.key == "Tag") m.Tag = ParseInt(p);
          else if (p.key == "Parent") return true;
          else return false;
          return true;
        },
        false}},
      {"TJvDialButton",
       {[] { return std::make_unique<TJvDialButton>(); },
        [](TComponent& c, const DescProperty& p, const Context& ctx) {
          auto& d = As<TJvDialButton>(c);
          const std::string& k = p.key;
          if (k == "Min") d.SetMin(ParseInt(p));
          else if (k == "Max") d.SetMax(ParseInt(p));
          else if (k == "Position") d.SetPosition(ParseInt(p));
          else if (k == "DefaultPos") d.SetDefaultPos(ParseInt(p));
          else if (k == "PointerColor") d.SetPointerColor(ParseColor(p));
          else if (k == "PointerColorOff") d.SetPointerColorOff(ParseColor(p));
          else if (k == "PointerRadius") d.SetPointerRadius(ParseInt(p));
          else if (k == "ButtonEdge") d.SetButtonEdge(ParseInt(p));
          else if (k == "Ticks") d.SetTicks(ParseBool(p));
          else if (k == "RepeatRate") d.SetRepeatRate(ParseInt(p));
          else if (k == "OnChange") Bind(ctx, p, d.OnChange);
          else if (k == "OnMouseUp") Bind(ctx, p, d.OnMouseUp);
          else return false;
          return true;
        }}},
      {"TJvLED",
       {[] { return std::make_unique<TJvLED>(); },
        [](TComponent& c, const DescProperty& p, const Context&) {
          auto& l = As<TJvLED>(c);
          if (p.key == "ColorOn") l.SetColorOn(ParseColor(p));
          else if (p.key == "ColorOff") l.SetColorOff(ParseColor(p));
          else if (p.key == "Status") l.SetStatus(ParseBool(p));
          else if (p.key == "Bounds") {
            // A lamp has a fixed size: "left top" or the full four numbers.
            const auto v = Ints(p, 2, 4);
            // Ints lets 2 to 4 numbers through, so three must be refused here. Of four, such as
            // "10 20 16 16", the first two place the lamp and the others are dropped.
            if (v.size() == 3) throw FormDescriptionError(p.line, "Bounds: expected 2 or 4 integers");
            l.SetLeft(v[0]);
            l.SetTop(v[1]);
          } else if (p.key == "Width" || p.key == "Height") ParseInt(p);  // fixed size
          else return false;
          return true;
        }}},
      {"TJvTransparentButton",
       {[] { return std::make_unique<TJvTransparentButton>(); },
        [](TComponent& c, const DescProperty& p, const Context& ctx) {
          auto& b = As<TJvTransparentButton>(c);
          const std::string& k = p.key;
          if (k == "GroupIndex") b.SetGroupIndex(ParseInt(p));
          else if (k == "AllowAllUp") b.SetAllowAllUp(ParseBool(p));
          else if (k == "Down") b.SetDown(ParseBool(p));
          else if (k == "BorderWidth") b.SetBorderWidth(ParseInt(p));
          else if (k == "Transparent") b.SetTransparent(ParseBool(p));
          else if (k == "FrameStyle") {
            if (p.value != "regular" && p.value != "none") {
              throw FormDescriptionError(p.line, "FrameStyle: expected regular or none");
            }
            b.SetFrameStyle(p.value);
          } else if (k == "OnClick") Bind(ctx, p, b.OnClick);
          else return false;
          return true;
        }}},
  };
  return kinds;
}

// Looks at key names alone: Left next to Bounds is accepted, and the one written later takes
// effect last.
void CheckRepeats(const DescObject& obj) {
  std::set<std::string> seen;
  for (const auto& p : obj.properties) {
    // The insert runs for keys outside kRepeatable only; its `second` is false when the key was
    // already there.
    if (!kRepeatable.count(p.key) && !seen.insert(p.key).second) {
      throw FormDescriptionError(p.line, "\"" + p.key + "\" given twice for " + obj.name);
    }
  }
}

// Goes by the name alone: "OnClick" is an event, "On" is not. A new setting whose key begins with
// "On" would be treated as an event and applied last.
bool IsEvent(const std::string& key) { return key.size() > 2 && key.compare(0, 2, "On") == 0; }

// Runs `apply` on the settings first, then on the state keys, and binds the
// events last, so that setting the state while loading fires nothing.
template <class Fn>
void InThreePasses(const DescObject& obj, Fn apply) {
  // Each pass keeps the order of the block. A dial that lists Position, OnChange, Max gets Max,
  // then Position, then OnChange. The passes stay disjoint as long as no state key begins with
  // "On".
  for (const auto& p : obj.properties) {
    if (!kStateKeys.count(p.key) && !IsEvent(p.key)) apply(p);
  }
  for (const auto& p : obj.properties) {
    if (kStateKeys.count(p.key)) apply(p);
  }
  for (const auto& p : obj.properties) {
    if (IsEvent(p.key)) apply(p);
  }
}

// The fonts the form's texts are drawn in: the window font, in bold as well
// for the caption bar, and those the objects name (a size or style a
// control changes to at run time is left to its first text).
std::vector<TFont> FontsOf(const FormDescription& desc, const TFont& windowFont) {
  // Expects the form block to be applied already, so that `windowFont` includes the form's own
  // Font. A list with a linear search keeps the fonts in order and each one once.
  std::vector<TFont> fonts;
  auto add = [&fonts](TFont f) {
    f.Color = clBlack;  // the colour does not change the face
    if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
  };
  add(windowFont);
  TFont bold = windowFont;
  bold.Style = fsBold;
  add(bold);
  for (const DescObject& obj : desc.objects) {
    if (const DescProperty* p = obj.Find("Font")) {
      try {
        // The object will be built on its parent's font, not the window font, but that makes no
        // difference here: ParseFont replaces name, size and style, and `add` drops the colour.
        add(ParseFont(*p, windowFont));
      } catch (const FormDescriptionError&) {
        // Reported where the object is built.
      }
    }
  }
  return fonts;
}

// The lines the built form shows in their fonts: the caption bar's, each
// visible control's caption and the status bars' panels (texts the form
// sets at run time are left to their first measuring), each line once.
std::vector<draw::TextLine> StaticTextsOf(const TForm& form) {
  // Reads the finished controls, not the description, so inherited fonts and the Visible settings
  // are already taken into account.
  std::vector<draw::TextLine> lines;
  auto add = [&lines](const std::u16string& text, TFont font) {
    if (text.empty()) return;
    font.Color = clBlack;  // the colour does not change the size or the glyphs
    // Text and font together make a line: the same caption in two fonts is listed twice, and in
    // two colours once.
    const bool known = std::any_of(lines.begin(), lines.end(), [&](const draw::TextLine& l) {
      return l.text == text && l.font == font;
    });
    if (!known) lines.push_back({text, font});
  };
  TFont captionFont = form.Font();
  captionFont.Style = fsBold;
  add(form.Caption(), captionFont);
  for (TComponent* c : form.Components()) {
    const auto* control = dynamic_cast<const TControl*>(c);
    // Components that are not controls, such as menus, fail the cast and are passed over.
    if (!control || !control->Visible()) continue;
    add(control->Caption(), control->Font());
    if (const auto* bar = dynamic_cast<const TStatusBar*>(control)) {
      for (const TStatusPanel& panel : bar->Panels()) add(panel.Text, control->Font());
    }
  }
  return lines;
}

// Applies the form's keys in one pass, in block order, without the split used for other objects.
// Width, Height, Bounds, Parent and PopupMenu are refused before ApplyCommon is asked, because it
// would accept them; the form's size is given by ClientSize.
void ApplyFormBlock(TForm& form, const DescObject& obj, const Context& ctx,
                    std::vector<std::pair<TControl*, const DescProperty*>>& popups) {
  CheckRepeats(obj);
  for (const auto& p : obj.properties) {
    const std::string& k = p.key;
    if (k == "ClientSize") {
      const auto v = Ints(p, 2, 2);
      if (v[0] < 0 || v[1] < 0) throw FormDescriptionError(p.line, "ClientSize: negative size");
      form.SetClientSize(v[0], v[1]);
    } else if (k == "BorderStyle") {
      static const std::map<std::string, TBorderStyle> styles = {{"sizeable", TBorderStyle::bsSizeable},
                                                                  {"dialog", TBorderStyle::bsDialog},
                                                                  {"single", TBorderStyle::bsSingle},
                                                                  {"none", TBorderStyle::bsNone}};
      auto it = styles.find(p.value);
      if (it == styles.end()) throw FormDescriptionError(p.line, "BorderStyle: unknown style \"" + p.value + "\"");
      form.SetBorderStyle(it->second);
    } else if (k == "BorderIcons") {
      // An icon that is not listed is switched off: "systemmenu minimize" leaves maximize false.
      // Without a BorderIcons line the form's defaults stay.
      bool sys = false, min = false, max = false;
      for (const std::string& w : SplitWords(p)) {
        if (w == "systemmenu") sys = true;
        else if (w == "minimize") min = true;
        else if (w == "maximize") max = true;
        else throw FormDescriptionError(p.line, "BorderIcons: unknown icon \"" + w + "\"");
      }
      form.SetBorderIcons(sys, min, max);
    } else if (k == "StayOnTop") form.SetStayOnTop(ParseBool(p));
    else if (k == "CenterOnScreen") form.SetCenterOnScreen(ParseBool(p));
    else if (k == "Icon") form.SetIconName(p.value);
    else if (k == "OnCreate") Bind(ctx, p, form.OnCreate);
    else if (k == "OnShow") Bind(ctx, p, form.OnShow);
    else if (k == "OnDestroy") Bind(ctx, p, form.OnDestroy);
    else if (k == "OnCloseQuery") Bind(ctx, p, form.OnCloseQuery);
    else if (k == "OnClose") Bind(ctx, p, form.OnClose);
    else if (k == "OnHelp") Bind(ctx, p, form.OnHelp);
    else if (k == "Width" || k == "Height" || k == "Bounds" || k == "Parent" || k == "PopupMenu" ||
             !ApplyCommon(form, p, popups)) {
      throw FormDescriptionError(p.line, "unknown property \"" + k + "\" for the form");
    }
  }
}

}  // namespace

// Works in a fixed order: form block, fonts, objects as described, popup menus, texts, pictures.
// The first error is thrown at once and leaves the form partly built, with the components made so
// far owned by it.
void FormBuilder::Build(TForm& form, const FormDescription& desc, const THandlerTable& handlers,
                        plat::ModuleHandle module) {
  std::vector<std::pair<TControl*, const DescProperty*>> popups;
  // Set before the objects are built, since FindComponent matches the form by this name: it lets a
  // Parent name the form and stops a component from taking the same name.
  form.name_ = desc.form.name;
  // The window's defaults before its block: grey, the window font in black.
  ApplyFormBlock(form, desc.form, Context{form, handlers, desc.form.name}, popups);
  // Needs the form block applied, as the window font may have been changed there.
  PrepareFormText(FontsOf(desc, std::as_const(form).Font()), {});

  // Parents must precede their children. The form's destructor relies on the same order when it
  // frees the components from the last to the first.
  for (const DescObject& obj : desc.objects) {
    const auto kit = Kinds().find(obj.kind);
    if (kit == Kinds().end()) {
      throw FormDescriptionError(obj.line, "unknown kind \"" + obj.kind + "\" of " + obj.name);
    }
    const KindInfo& kind = kit->second;
    CheckRepeats(obj);
    const Context ctx{form, handlers, obj.name};

    // The parent: the form or an earlier container.
    TWinControl* parent = &form;
    const DescProperty* pp = obj.Find("Parent");
    if (pp) {
      // Finds the form or an object already adopted. An object that names itself as its parent is
      // refused too, because it is adopted further down.
      TComponent* found = form.FindComponent(pp->value);
      // The cast gives null both for a missing parent and for one that cannot hold controls, so
      // `found` is tested first to pick the right message.
      parent = dynamic_cast<TWinControl*>(found);
      if (!found) throw FormDescriptionError(pp->line, "parent \"" + pp->value + "\" of " + obj.name + " is not defined before it");
      if (!parent) throw FormDescriptionError(pp->line, "parent \"" + pp->value + "\" of " + obj.name + " cannot hold controls");
      if (!kind.visual && parent != &form) {
        throw FormDescriptionError(pp->line, "the parent of " + obj.name + " must be the form");
      }
    } else if (kind.visual) {
      throw FormDescriptionError(obj.line, obj.name + " has no Parent");
    }

    std::unique_ptr<TComponent> made = kind.make();
    TComponent* comp = made.get();
    // The form takes ownership before any property is applied, so a component whose block turns
    // out bad is still freed with the form. The raw pointer stays good because the move hands over
    // ownership, not the object. An empty or taken name throws here.
    form.AdoptComponent(std::move(made), obj.name);
    auto* control = dynamic_cast<TControl*>(comp);
    if (control) {
      // Parent font and colour unless the block gives its own. A status bar
      // keeps the system look: silver with black text.
      if (dynamic_cast<TStatusBar*>(control)) {
        TFont f = parent->Font();
        f.Color = clBlack;
        control->SetFont(f);
        control->SetColor(clSilver);
      } else {
        // Copied once, before the object's own keys, which can then override it. The parent was
        // finished in an earlier round, so its font and colour are those its block gave it.
        control->SetFont(parent->Font());
        control->SetColor(parent->Color());
      }
      parent->InsertControl(control);
    }

    // The kind's own keys come first, then the common ones; a key that neither accepts is an
    // error, so a misspelt key cannot pass unnoticed.
    InThreePasses(obj, [&](const DescProperty& p) {
      if (kind.apply(*comp, p, ctx)) return;
      if (control && ApplyCommon(*control, p, popups)) return;
      throw FormDescriptionError(p.line, "unknown property \"" + p.key + "\" for " + obj.kind + " " + obj.name);
    });
    // The setter runs again now that caption and font are in place, whatever order the block gave
    // them in.
    if (auto* label = dynamic_cast<TLabel*>(comp); label && label->AutoSize()) label->SetAutoSize(true);
  }

  // All objects exist by now, so a control may refer to a menu described after it. A missing name
  // and a component of another kind both give null and share one message.
  for (const auto& [control, p] : popups) {
    auto* menu = form.Find<TPopupMenu>(p->value);
    if (!menu) throw FormDescriptionError(p->line, "PopupMenu \"" + p->value + "\" is not a popup menu of the form");
    control->SetPopupMenu(menu);
  }
  // Waits until captions, fonts and visibility are final.
  PrepareFormText({}, StaticTextsOf(form));
  for (TComponent* c : form.Components()) {
    auto* image = dynamic_cast<TImage*>(c);
    if (!image || image->PictureName().empty()) continue;
    try {
      image->LoadPicture(module, image->PictureName());
    } catch (const std::exception& e) {
      // The description's line is no longer at hand here, so the image's name is added to tell
      // which picture failed.
      throw std::runtime_error("picture of " + image->Name() + ": " + e.what());
    }
  }
}

// The scope keeps the form alive while it loads. If OnCreate calls Free, the form is just marked
// released and is deleted as the scope ends, so in that case the caller must not touch it after
// this returns.
void TForm::LoadFromText(std::string_view text, const THandlerTable& handlers, plat::ModuleHandle pictureModule) {
  DispatchScope scope(this);
  if (loaded_) throw std::logic_error("form " + Name() + " is already loaded");
  // Set before parsing, so a load that fails cannot be tried again on the same form.
  loaded_ = true;
  // Must live until Build returns, since Build keeps pointers to its properties.
  const FormDescription desc = ParseFormDescription(text);
  FormBuilder::Build(*this, desc, handlers, pictureModule);
  // Runs before OnCreate, so the handler sees the form after both Build and Loaded.
  Loaded();
  if (OnCreate) OnCreate(this);
}

// The module that holds the description also supplies the pictures. A resource of zero length is
// reported as not found.
void TForm::LoadFromResource(plat::ModuleHandle module, const std::string& name, const THandlerTable& handlers) {
  const auto bytes = plat::FindResource(module, plat::ResourceKind::Form, name);
  if (bytes.empty()) throw std::runtime_error("form description resource \"" + name + "\" not found");
  // The view refers to `bytes` without copying and carries its size, so the resource needs no
  // terminator; `bytes` outlives the call.
  LoadFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), handlers, module);
}

}  // namespace widgets
