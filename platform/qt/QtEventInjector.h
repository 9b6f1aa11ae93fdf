// Input for tests through the same path a person's input takes: events posted to the
// host window's widget, handled by its event handlers. This header names no Qt type,
// so the testing layer stays free of Qt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GraphicsDefs.h"
#include "Rect.h"

class BWindow;

class QtEventInjector {
public:
  // Uses Qt's offscreen display unless the environment names another.
  static void PreferOffscreen();

  // A key press and release: a kit byte (B_ENTER, B_LEFT_ARROW, 'a') or one UTF-8
  // character, with kit modifiers (B_COMMAND_KEY is Control).
  static void Key(BWindow* window, const std::string& character, uint32 modifiers);
  // A function key (B_F1_KEY ...).
  static void FunctionKey(BWindow* window, int32 key, uint32 modifiers);
  // `what` is B_MOUSE_DOWN, B_MOUSE_UP or B_MOUSE_MOVED; `button` the one pressed or
  // released, `buttons` those held afterwards. The event's time is the click clock's.
  static void Mouse(BWindow* window, uint32 what, BPoint where, uint32 button, uint32 buttons,
                    uint32 modifiers);
  // The click clock, by which the host window counts presses as one multiple click:
  // the time now, moved on by every call of this past the display's double-click
  // time, so that the next press counts as a click of its own without a wait.
  static void LetClicksApart();
  // The pointer comes to rest at a point: the display asks for the tool tip there,
  // as it does after a moment's hover.
  static void RestPointer(BWindow* window, BPoint where);
  // The tool tip on the screen, or empty when none is shown.
  static std::string ShownToolTip();
  static void CloseBox(BWindow* window);
  static void Drop(BWindow* window, BPoint where, const std::vector<std::string>& paths,
                   const std::string* text);
  // Drops what a view last started to drag (DragMessage) at a point of the window.
  static bool DropDragged(BWindow* window, BPoint where);
  static void InputMethod(BWindow* window, const std::string& preedit, int32 caret,
                          const std::string& commit);
  static void Resize(BWindow* window, int32 width, int32 height);

  static status_t SavePng(BWindow* window, const char* path);
  static rgb_color Pixel(BWindow* window, int32 x, int32 y);

  // Decodes a PNG into rows of RGBA bytes.
  static status_t LoadPng(const char* path, int32* width, int32* height, std::vector<uint8>* rgba);

  // Whether the window takes an input method's text now (its focused view types).
  static bool InputMethodEnabled(BWindow* window);

  // The kit cursor the window shows now.
  static const void* Cursor(BWindow* window);

  static void ProcessEvents();
  static void After(int32 milliseconds, std::function<void()> action);
};
