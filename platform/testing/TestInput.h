// A person's input for tests, through the display layer's event path: key presses,
// typing, clicks, drags, the close box, drops and input methods. Each call queues the
// input and handles it (PumpUntilIdle), so its effects are there when it returns.
#pragma once

#include <string>
#include <vector>

#include "Rect.h"

class BWindow;

class TestInput {
public:
  // A kit key byte (B_ENTER, B_TAB, B_LEFT_ARROW, 'n') with kit modifiers.
  static void PressKey(BWindow* window, uint32 key, uint32 modifiers = 0);
  // B_F1_KEY ... B_F12_KEY, or B_CONTEXT_MENU_KEY (the Menu key).
  static void PressFunctionKey(BWindow* window, int32 functionKey, uint32 modifiers = 0);
  // Each UTF-8 character of the text as a key press.
  static void Type(BWindow* window, const std::string& text);

  // Points are in window coordinates.
  static void Click(BWindow* window, BPoint where, int32 clicks = 1, uint32 modifiers = 0,
                    uint32 button = 1);
  // The next click counts as one of its own, however soon it comes: as if the
  // display's double-click time had passed, without waiting for it.
  static void LetClicksApart();
  static void MouseDown(BWindow* window, BPoint where, uint32 modifiers = 0, uint32 button = 1);
  static void MouseMove(BWindow* window, BPoint where, uint32 buttons = 0);
  static void MouseUp(BWindow* window, BPoint where, uint32 button = 1);
  // Press, move in steps, release, all queued before any is handled (a view that
  // tracks the mouse in a loop sees them arrive).
  static void Drag(BWindow* window, BPoint from, BPoint to, int32 steps = 5, uint32 modifiers = 0);

  // Modifier keys held down from now on, as get_key_info and modifiers() report them
  // (a drag with Option held); ReleaseModifiers lets go.
  static void HoldModifiers(uint32 modifiers);
  static void ReleaseModifiers();

  // The pointer moves to a point and rests there until the display shows the tool tip
  // of what lies under it; returns that tip, empty when there is none.
  static std::string HoverToolTip(BWindow* window, BPoint where);
  // The tool tip on the screen now, empty when none is.
  static std::string ShownToolTip();

  static void CloseBox(BWindow* window);
  static void Resize(BWindow* window, int32 width, int32 height);
  static void DropFiles(BWindow* window, BPoint where, const std::vector<std::string>& paths);
  static void DropText(BWindow* window, BPoint where, const std::string& text);
  // Drops what a view started to drag with DragMessage; false when nothing is dragged.
  static bool DropDragged(BWindow* window, BPoint where);
  // An input method's composition, with the caret at a byte offset of it (-1: end).
  static void Preedit(BWindow* window, const std::string& text, int32 caret = -1);
  static void Commit(BWindow* window, const std::string& text);
  static void CancelInputMethod(BWindow* window);
  // Whether the window lets an input method compose now, as the display tells it.
  static bool InputMethodEnabled(BWindow* window);
};
