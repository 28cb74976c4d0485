// Reports the X pointer as a player sees it: its position on the screen and how many
// pixels of its current image are not transparent (0 while a program hides it).
//   x_pointer        prints "X Y VISIBLE_PIXELS"
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_pointer: no display\n");
    return 1;
  }
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) {
    std::fprintf(stderr, "x_pointer: the X server has no XFIXES\n");
    XCloseDisplay(display);
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::fprintf(stderr, "x_pointer: no pointer image\n");
    XCloseDisplay(display);
    return 1;
  }
  long visible = 0;
  for (long i = 0; i < long(image->width) * image->height; ++i)
    visible += (image->pixels[i] >> 24) != 0;
  std::printf("%d %d %ld\n", image->x, image->y, visible);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
