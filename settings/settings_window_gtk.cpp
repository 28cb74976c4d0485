#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "common/numbers.h"
#include "settings/settings_model.h"
#include "settings/settings_window.h"

namespace {

// The layout is kept in twips, as the dialog was designed; 15 twips make a pixel.
constexpr int Px(int twips) { return twips / 15; }

struct Box {
  int Left, Top, Width, Height;
};

// GTK's default paddings would not fit the dialog's 17-pixel rows, so the controls
// are drawn compactly in a Japanese font at the pixel size the layout was made for.
constexpr const char* kStyle = R"css(
* { font-family: "VL PGothic", "VL Gothic", sans-serif; font-size: 12px; }
checkbutton, radiobutton { padding: 0; min-height: 0; }
checkbutton check, radiobutton radio { min-width: 11px; min-height: 11px; margin: 0 4px 0 0; padding: 0; }
frame > border { border-color: #a0a0a0; }
label.note { font-family: "VL Gothic", monospace; }
button.command { padding: 2px 4px; min-height: 0; min-width: 0; }
scrollbar {
  -GtkScrollbar-has-backward-stepper: true;
  -GtkScrollbar-has-forward-stepper: true;
  border: 1px solid #a0a0a0; background-color: #e4e4e4; padding: 0;
}
scrollbar trough { min-height: 9px; }
scrollbar slider {
  min-width: 14px; min-height: 7px; margin: 0; border: 1px solid #808080;
  border-radius: 0; background-color: #c8c8c8;
}
scrollbar:focus slider { background-color: #a4bcdc; }
scrollbar button {
  min-width: 11px; min-height: 7px; padding: 0; margin: 0; border-radius: 0;
}
)css";

struct WindowType {
  GtkWidget* Window = nullptr;
  GtkWidget* Client = nullptr;
  GtkWidget* optScreen[2] = {};
  GtkWidget* chkMouse = nullptr;
  GtkWidget* chkFog = nullptr;
  GtkWidget* chkMove = nullptr;
  GtkWidget* chkDialog = nullptr;
  GtkWidget* barDepth = nullptr;
  GtkWidget* barMusic = nullptr;
  GtkWidget* barSE = nullptr;
  GtkWidget* lblDepth = nullptr;
  GtkWidget* lblMusic = nullptr;
  GtkWidget* lblSE = nullptr;
  bool Syncing = false;  // the window is being set from the form: no handlers
};

WindowType W;

void Put(GtkWidget* w, const Box& frame, const Box& b) {
  gtk_widget_set_size_request(w, Px(b.Width), Px(b.Height));
  gtk_layout_put(GTK_LAYOUT(W.Client), w, Px(frame.Left + b.Left), Px(frame.Top + b.Top));
}

GtkWidget* AddFrame(const char* caption, const Box& b) {
  GtkWidget* f = gtk_frame_new(caption);
  gtk_frame_set_label_align(GTK_FRAME(f), 0.03f, 0.5f);
  Put(f, Box{0, 0, 0, 0}, b);
  return f;
}

GtkWidget* AddLabel(const char* text, const Box& frame, const Box& b) {
  GtkWidget* l = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(l), 0.0f);
  Put(l, frame, b);
  return l;
}

GtkWidget* AddCheck(const char* text, const Box& frame, const Box& b, int16_t* state) {
  GtkWidget* c = gtk_check_button_new_with_label(text);
  Put(c, frame, b);
  g_signal_connect(c, "toggled", G_CALLBACK(+[](GtkToggleButton* t, gpointer p) {
                     if (W.Syncing) return;
                     *static_cast<int16_t*>(p) = gtk_toggle_button_get_active(t) ? 1 : 0;
                   }),
                   state);
  return c;
}

struct ScrollBinding {
  ScrollBarType* Bar;
  void (*Change)();
  GtkWidget** Label;
  const std::string* Caption;
};

void ShowCaption(const ScrollBinding& s) {
  gtk_label_set_text(GTK_LABEL(*s.Label), s.Caption->c_str());
}

// Moves the form's bar and shows where it landed: the GTK bar only ever holds the
// form's whole values.
void MoveBar(GtkRange* range, const ScrollBinding& s, int value) {
  SetScrollBarValue(*s.Bar, value, s.Change);
  gtk_range_set_value(range, s.Bar->Value);
  ShowCaption(s);
}

// Every move the player makes goes through here, stepped as the form's bar steps; GTK's
// own glide by fractions is never applied.
gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer p) {
  const auto& s = *static_cast<const ScrollBinding*>(p);
  const ScrollBarType& bar = *s.Bar;
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_LEFT:
    case GTK_SCROLL_STEP_UP:
      MoveBar(range, s, bar.Value - bar.SmallChange);
      break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_RIGHT:
    case GTK_SCROLL_STEP_DOWN:
      MoveBar(range, s, bar.Value + bar.SmallChange);
      break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_LEFT:
    case GTK_SCROLL_PAGE_UP:
      MoveBar(range, s, bar.Value - bar.LargeChange);
      break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_RIGHT:
    case GTK_SCROLL_PAGE_DOWN:
      MoveBar(range, s, bar.Value + bar.LargeChange);
      break;
    case GTK_SCROLL_START:
      MoveBar(range, s, bar.Min);
      break;
    case GTK_SCROLL_END:
      MoveBar(range, s, bar.Max);
      break;
    default:  // dragging the slider
      MoveBar(range, s, CInt(value));
      break;
  }
  return TRUE;
}

// The arrows at the bar's ends step once per click. GTK would glide there by a
// twentieth of a step per frame while the button is held.
constexpr int kArrowWidth = 12;  // the stepper's 11 pixels and the bar's border

gboolean OnBarPress(GtkWidget* w, GdkEventButton* e, gpointer p) {
  if (e->type != GDK_BUTTON_PRESS || e->button != 1) return FALSE;
  const int width = gtk_widget_get_allocated_width(w);
  GtkScrollType step = GTK_SCROLL_NONE;
  if (e->x < kArrowWidth) step = GTK_SCROLL_STEP_BACKWARD;
  if (e->x >= width - kArrowWidth) step = GTK_SCROLL_STEP_FORWARD;
  if (step == GTK_SCROLL_NONE) return FALSE;
  if (gtk_widget_get_can_focus(w)) gtk_widget_grab_focus(w);
  OnChangeValue(GTK_RANGE(w), step, 0, p);
  return TRUE;
}

// GTK's scroll bars take no keys; the dialog's bars step with the arrow keys, page
// with Page Up and Page Down, and run to their ends with Home and End.
gboolean OnBarKey(GtkWidget* w, GdkEventKey* e, gpointer p) {
  GtkScrollType move = GTK_SCROLL_NONE;
  switch (e->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      move = GTK_SCROLL_STEP_BACKWARD;
      break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      move = GTK_SCROLL_STEP_FORWARD;
      break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      move = GTK_SCROLL_PAGE_BACKWARD;
      break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      move = GTK_SCROLL_PAGE_FORWARD;
      break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      move = GTK_SCROLL_START;
      break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      move = GTK_SCROLL_END;
      break;
    default:
      return FALSE;
  }
  OnChangeValue(GTK_RANGE(w), move, 0, p);
  return TRUE;
}

GtkWidget* AddScroll(const Box& frame, const Box& b, const ScrollBinding* binding) {
  const ScrollBarType& bar = *binding->Bar;
  GtkAdjustment* adj =
      gtk_adjustment_new(bar.Value, bar.Min, bar.Max, bar.SmallChange, bar.LargeChange, 0);
  GtkWidget* s = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adj);
  gtk_widget_set_can_focus(s, TRUE);
  Put(s, frame, b);
  gpointer data = const_cast<ScrollBinding*>(binding);
  g_signal_connect(s, "change-value", G_CALLBACK(OnChangeValue), data);
  g_signal_connect(s, "button-press-event", G_CALLBACK(OnBarPress), data);
  g_signal_connect(s, "key-press-event", G_CALLBACK(OnBarKey), data);
  return s;
}

const ScrollBinding kDepth{&Form1.scrDepth, scrDepth_Change, &W.lblDepth, &Form1.lblDepth};
const ScrollBinding kMusic{&Form1.scrMusic, scrMusic_Change, &W.lblMusic, &Form1.lblMusic};
const ScrollBinding kSE{&Form1.scrSE, scrSE_Change, &W.lblSE, &Form1.lblSE};

void ShowForm() {
  W.Syncing = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.optScreen[0]), Form1.optScreen[0]);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.optScreen[1]), Form1.optScreen[1]);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.chkMouse), Form1.chkMouse != 0);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.chkFog), Form1.chkFog != 0);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.chkMove), Form1.chkMove != 0);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W.chkDialog), Form1.chkDialog != 0);
  gtk_range_set_value(GTK_RANGE(W.barDepth), Form1.scrDepth.Value);
  gtk_range_set_value(GTK_RANGE(W.barMusic), Form1.scrMusic.Value);
  gtk_range_set_value(GTK_RANGE(W.barSE), Form1.scrSE.Value);
  W.Syncing = false;
  ShowCaption(kDepth);
  ShowCaption(kMusic);
  ShowCaption(kSE);
}

GtkWidget* MessageBox(GtkMessageType type, GtkButtonsType buttons, const std::string& text) {
  GtkWidget* d = gtk_message_dialog_new(W.Window ? GTK_WINDOW(W.Window) : nullptr, GTK_DIALOG_MODAL,
                                        type, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(d), kSettingsTitle);
  return d;
}

bool AskYesNo(const std::string& text) {
  // GTK_MESSAGE_OTHER: the question carries no icon.
  GtkWidget* d = MessageBox(GTK_MESSAGE_OTHER, GTK_BUTTONS_YES_NO, text);
  const int answer = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  return answer == GTK_RESPONSE_YES;
}

void ShowError(const std::string& text) {
  GtkWidget* d = MessageBox(GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, text);
  gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
}

const SettingsFormHostType kHost{AskYesNo, ShowError, [] { gtk_main_quit(); }};

// The keyboard order of the original dialog, which is not its top-to-bottom order.
void SetKeyboardOrder(GtkWidget* command1, GtkWidget* command2) {
  GList* chain = nullptr;
  for (GtkWidget* w : {W.optScreen[0], W.optScreen[1], W.chkMouse, W.barDepth, W.chkFog, command1,
                       command2, W.chkMove, W.barMusic, W.barSE, W.chkDialog})
    chain = g_list_append(chain, w);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(W.Client), chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);
}

void BuildWindow() {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  // A click in a bar's trough moves it by its large step, not to the pointer.
  g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);

  W.Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(W.Window);
  gtk_window_set_title(win, kSettingsTitle);
  gtk_window_set_resizable(win, FALSE);
  gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(win, TRUE);
  // The close box leaves without writing, exactly like "保存せずに終了".
  g_signal_connect(W.Window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                     Command2_Click(kHost);
                     return TRUE;
                   }),
                   nullptr);

  // A layout rather than a fixed container: the wrapped label asks for its height at
  // one character's width, which must not stretch the window.
  W.Client = gtk_layout_new(nullptr, nullptr);
  gtk_layout_set_size(GTK_LAYOUT(W.Client), Px(3600), Px(6180));
  gtk_widget_set_size_request(W.Client, Px(3600), Px(6180));
  gtk_container_add(GTK_CONTAINER(W.Window), W.Client);

  const Box frame3{120, 120, 3375, 1815};
  AddFrame("ゲーム設定", frame3);
  W.chkMove =
      AddCheck("探索中に矢印ボタンを表示する", frame3, {120, 240, 3135, 255}, &Form1.chkMove);
  AddLabel("BGMボリューム", frame3, {120, 600, 1185, 180});
  W.lblMusic = AddLabel(Form1.lblMusic.c_str(), frame3, {1680, 600, 1575, 255});
  W.barMusic = AddScroll(frame3, {120, 840, 3135, 135}, &kMusic);
  AddLabel("効果音ボリューム", frame3, {120, 1200, 1455, 255});
  W.lblSE = AddLabel(Form1.lblSE.c_str(), frame3, {1680, 1200, 1575, 255});
  W.barSE = AddScroll(frame3, {120, 1440, 3135, 135}, &kSE);

  const Box frame1{120, 2040, 3375, 1695};
  AddFrame("スクリーン", frame1);
  static const char* const kModes[2] = {"320 x 240 Full (推奨)", "640 x 480 1/2Full"};
  for (int i = 0; i < 2; ++i) {
    W.optScreen[i] = i == 0 ? gtk_radio_button_new_with_label(nullptr, kModes[i])
                            : gtk_radio_button_new_with_label_from_widget(
                                  GTK_RADIO_BUTTON(W.optScreen[0]), kModes[i]);
    Put(W.optScreen[i], frame1, {120, 240 + 360 * i, 3015, 180});
    g_signal_connect(W.optScreen[i], "toggled", G_CALLBACK(+[](GtkToggleButton* t, gpointer p) {
                       if (W.Syncing) return;
                       Form1.optScreen[GPOINTER_TO_INT(p)] = gtk_toggle_button_get_active(t);
                     }),
                     GINT_TO_POINTER(i));
  }
  W.chkMouse =
      AddCheck("マウスポインタを表示する (非推奨)", frame1, {120, 960, 3015, 255}, &Form1.chkMouse);
  W.chkDialog = AddCheck("フルスクリーンでの起動確認を行う", frame1, {120, 1320, 3135, 255},
                         &Form1.chkDialog);

  const Box frame2{120, 3840, 3375, 1815};
  AddFrame("Direct3DRM", frame2);
  AddLabel("ViewPort-SetBack", frame2, {120, 240, 1695, 255});
  W.lblDepth = AddLabel(Form1.lblDepth.c_str(), frame2, {1680, 240, 855, 255});
  W.barDepth = AddScroll(frame2, {120, 480, 2655, 135}, &kDepth);
  GtkWidget* label2 = AddLabel(
      "※SetBackを低く設定すれば高速になり　　 ますが、描画領域が狭くなります。　　　　 "
      "通常は最大でプレイしてください。",
      frame2, {120, 720, 3720, 615});
  gtk_label_set_line_wrap(GTK_LABEL(label2), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label2), PANGO_WRAP_WORD_CHAR);
  // Its full-width spaces pad each line to the label's edge and are meant to hang
  // past it, but Pango counts them when it wraps; so the label is made as much wider
  // than its 209 pixels as the padding needs, with a fixed-pitch font for predictable
  // lines. The glyphs themselves stay inside the frame.
  gtk_label_set_max_width_chars(GTK_LABEL(label2), 1);
  gtk_style_context_add_class(gtk_widget_get_style_context(label2), "note");
  W.chkFog = AddCheck("フォグを表示しない (非推奨)", frame2, {120, 1440, 2535, 180}, &Form1.chkFog);

  const Box client{0, 0, 0, 0};
  GtkWidget* command1 = gtk_button_new_with_label("保存して終了");
  GtkWidget* command2 = gtk_button_new_with_label("保存せずに終了");
  for (GtkWidget* b : {command1, command2})
    gtk_style_context_add_class(gtk_widget_get_style_context(b), "command");
  Put(command1, client, {120, 5760, 1575, 375});
  Put(command2, client, {1800, 5760, 1695, 375});
  g_signal_connect(command1, "clicked",
                   G_CALLBACK(+[](GtkButton*, gpointer) { Command1_Click(kHost); }), nullptr);
  g_signal_connect(command2, "clicked",
                   G_CALLBACK(+[](GtkButton*, gpointer) { Command2_Click(kHost); }), nullptr);

  SetKeyboardOrder(command1, command2);
  gtk_widget_grab_focus(W.optScreen[Form1.optScreen[0] ? 0 : 1]);
}

}  // namespace

int RunSettingsWindow(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "config: cannot open the display\n");
    return 1;
  }
  std::string loadError;
  const bool created = Form_Load(&loadError);
  BuildWindow();
  ShowForm();
  gtk_widget_show_all(W.Window);
  if (!created) ShowError("設定ファイルを作成できませんでした。\n" + loadError);
  gtk_main();
  gtk_widget_destroy(W.Window);
  W.Window = nullptr;
  while (gtk_events_pending()) gtk_main_iteration();
  return 0;
}

void ShowSettingsErrorBox(const std::string& text) {
  if (!gdk_display_get_default()) return;
  ShowError(text);
}
