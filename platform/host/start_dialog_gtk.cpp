/*
 * Builds a small modal GTK 3 dialog from fixed pixel positions, runs it and hands back what was
 * chosen. RunStartDialog sets up the widgets and enters a nested gtk_main; the handlers of the
 * buttons and the close box fill in the shared answer where needed and end that loop with
 * gtk_main_quit. The window is then destroyed and the leftover events handled before the answer is
 * returned. Both public functions go through EnsureGtk first, so they may be called in either
 * order.
 */
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "platform/host/start_dialog.h"

namespace {

constexpr const char* kStyle = R"css(
* { font-family: "VL PGothic", "VL Gothic", sans-serif; font-size: 12px; }
checkbutton { padding: 0; min-height: 0; }
checkbutton check { min-width: 11px; min-height: 11px; margin: 0 4px 0 0; padding: 0; }
button { padding: 2px 4px; min-height: 0; min-width: 0; }
)css";

// The static runs gtk_init_check once and remembers the result, so after a failure later calls
// return false without trying again.
bool EnsureGtk() {
  static const bool ready = gtk_init_check(nullptr, nullptr);
  return ready;
}

// Picture1: a small full-screen display, the subject of the question.
gboolean DrawPicture1(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.38);
  cairo_rectangle(cr, 1, 2, 30, 22);
  cairo_fill(cr);
  // The gradient spans y 4 to 22, the same rows as the rectangle filled with it. The context holds
  // its own reference to the pattern, so ours is dropped after the fill.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 4, 0, 22);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.25, 0.45, 0.85);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.1, 0.35);
  cairo_set_source(cr, sky);
  cairo_rectangle(cr, 3, 4, 26, 18);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.38);
  cairo_rectangle(cr, 13, 24, 6, 4);
  cairo_rectangle(cr, 8, 28, 16, 2);
  cairo_fill(cr);
  return FALSE;
}

void Put(GtkWidget* client, GtkWidget* w, int x, int y, int width, int height) {
  gtk_widget_set_size_request(w, width, height);
  gtk_layout_put(GTK_LAYOUT(client), w, x, y);
}

GtkWidget* Label(const char* text) {
  GtkWidget* l = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(l), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(l), 0.0f);
  return l;
}

// The dialog sits a quarter of its size up and left of the centre, not half: right of
// and below the exact centre, as the game always placed it.
void PlaceDialog(GtkWindow* win) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Some displays name no primary monitor; the first one serves then. With no monitor at all the
  // placing is left to the window manager.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle screen;
  gdk_monitor_get_geometry(monitor, &screen);
  GtkRequisition size;
  gtk_widget_get_preferred_size(GTK_WIDGET(win), nullptr, &size);
  // On a 1920 x 1080 monitor at 0,0 a 340 x 124 dialog goes to 960 - 85 = 875 and 540 - 31 = 509;
  // exact centring would give 790 and 478. Adding screen.x and screen.y keeps it on the chosen
  // monitor.
  gtk_window_move(win, screen.x + screen.width / 2 - size.width / 4,
                  screen.y + screen.height / 2 - size.height / 4);
}

}  // namespace

void StartDialogBeep() {
  if (EnsureGtk()) gdk_display_beep(gdk_display_get_default());
}

StartDialogAnswer RunStartDialog() {
  if (!EnsureGtk()) {
    std::fprintf(stderr, "tolvane: cannot open the display\n");
    std::exit(1);
  }
  GtkCssProvider* css = gtk_css_provider_new();
  // The length of -1 tells GTK that the text ends with a null character.
  gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // The handlers are lambdas without captures, since GTK takes plain function pointers, so they
  // reach the answer through a static. It outlives the call and must be reset each time, or an
  // earlier OK would show through a later Cancel.
  static StartDialogAnswer answer;
  answer = StartDialogAnswer{};
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(window);
  gtk_window_set_title(win, "tolvane");
  gtk_window_set_resizable(win, FALSE);
  gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_DIALOG);
  // Returning TRUE keeps GTK from destroying the window itself, so the gtk_widget_destroy after
  // the loop still has a live window. The answer stays at its defaults, the same as Cancel.
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                     gtk_main_quit();
                     return TRUE;
                   }),
                   nullptr);

  // A layout rather than a fixed container: the wrapped label asks for its height at
  // one character's width, which must not stretch the dialog.
  GtkWidget* client = gtk_layout_new(nullptr, nullptr);
  gtk_layout_set_size(GTK_LAYOUT(client), 340, 124);
  gtk_widget_set_size_request(client, 340, 124);
  gtk_container_add(GTK_CONTAINER(window), client);

  GtkWidget* picture1 = gtk_drawing_area_new();
  g_signal_connect(picture1, "draw", G_CALLBACK(DrawPicture1), nullptr);
  Put(client, picture1, 12, 12, 32, 32);
  Put(client, Label("本ゲームはフルスクリーンモードで起動します。"), 56, 12, 272, 16);
  GtkWidget* label2 = Label("よろしいですか？");
  gtk_label_set_line_wrap(GTK_LABEL(label2), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label2), PANGO_WRAP_WORD_CHAR);
  // Wrap at the label's own width rather than widen it to the whole text.
  gtk_label_set_max_width_chars(GTK_LABEL(label2), 1);
  Put(client, label2, 56, 32, 272, 16);
  GtkWidget* check1 = gtk_check_button_new_with_label("今後このダイアログを表示しない");
  Put(client, check1, 56, 56, 272, 17);

  GtkWidget* command1 = gtk_button_new_with_label("OK");
  GtkWidget* command2 = gtk_button_new_with_label("Cancel");
  Put(client, command1, 148, 88, 84, 24);
  Put(client, command2, 244, 88, 84, 24);
  // The check box comes in as the user data and is read while it still exists. Cancel does not
  // read it, so a tick followed by Cancel is returned as Check1 false.
  g_signal_connect(command1, "clicked", G_CALLBACK(+[](GtkButton*, gpointer check) {
                     answer.Ok = true;
                     answer.Check1 = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
                     gtk_main_quit();
                   }),
                   check1);
  g_signal_connect(command2, "clicked", G_CALLBACK(+[](GtkButton*, gpointer) { gtk_main_quit(); }),
                   nullptr);

  // The contents are shown before PlaceDialog because hidden children do not count in the
  // preferred size it measures. The window itself is shown after the move, so it does not appear
  // elsewhere first.
  gtk_widget_show_all(client);
  PlaceDialog(win);
  gtk_widget_show(window);
  // Gives OK the focus, so the keyboard can confirm the dialog at once.
  gtk_widget_grab_focus(command1);
  gtk_main();

  gtk_widget_destroy(window);
  // The provider was added to the whole screen and would go on styling later GTK windows of this
  // process if it stayed.
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css));
  g_object_unref(css);
  while (gtk_events_pending()) gtk_main_iteration();
  return answer;
}
