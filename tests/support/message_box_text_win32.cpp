// Tells what a message box on the desktop says, for the tests of the installer's and the
// uninstaller's messages under Wine (whose message boxes, unlike Windows', copy nothing to
// the clipboard):
//
//   message_box_text CAPTION
//
// prints the text of each static control of the top-level dialog captioned CAPTION, a line
// each, and exits with 1 when there is no such dialog.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

BOOL CALLBACK print_static_text(HWND control, LPARAM) {
  char kind[16] = {};
  ::GetClassNameA(control, kind, sizeof kind);
  char text[4096] = {};
  if (::_stricmp(kind, "Static") == 0 && ::GetWindowTextA(control, text, sizeof text) > 0) {
    std::puts(text);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // #32770 is the window class of dialogs, message boxes among them.
  const HWND box = ::FindWindowA("#32770", argv[1]);
  if (box == nullptr) return 1;
  ::EnumChildWindows(box, print_static_text, 0);
  return 0;
}
