// Keys, modifiers, mouse buttons, view resizing modes and flags, alignment, borders,
// orientation and the standard user-interface colours.
#pragma once

#include "GraphicsDefs.h"
#include "SupportDefs.h"

// Byte values that KeyDown receives for keys that produce no printable character.
enum {
  B_BACKSPACE = 0x08,
  B_RETURN = 0x0a,
  B_ENTER = 0x0a,
  B_SPACE = 0x20,
  B_TAB = 0x09,
  B_ESCAPE = 0x1b,
  B_SUBSTITUTE = 0x1a,
  B_LEFT_ARROW = 0x1c,
  B_RIGHT_ARROW = 0x1d,
  B_UP_ARROW = 0x1e,
  B_DOWN_ARROW = 0x1f,
  B_INSERT = 0x05,
  B_DELETE = 0x7f,
  B_HOME = 0x01,
  B_END = 0x04,
  B_PAGE_UP = 0x0b,
  B_PAGE_DOWN = 0x0c,
  B_FUNCTION_KEY = 0x10,
};

// The "key" field of a B_FUNCTION_KEY press names the key.
enum {
  B_F1_KEY = 0x02,
  B_F2_KEY = 0x03,
  B_F3_KEY = 0x04,
  B_F4_KEY = 0x05,
  B_F5_KEY = 0x06,
  B_F6_KEY = 0x07,
  B_F7_KEY = 0x08,
  B_F8_KEY = 0x09,
  B_F9_KEY = 0x0a,
  B_F10_KEY = 0x0b,
  B_F11_KEY = 0x0c,
  B_F12_KEY = 0x0d,
  B_PRINT_KEY = 0x0e,
  B_SCROLL_KEY = 0x0f,
  B_PAUSE_KEY = 0x10,
  // The Menu key, which opens a context menu.
  B_CONTEXT_MENU_KEY = 0x11,
};

// Modifier bits ("modifiers" field, get_key_info). On Linux B_COMMAND_KEY is the
// Control key, B_OPTION_KEY is Alt and B_CONTROL_KEY is the Super (Meta) key.
enum {
  B_SHIFT_KEY = 0x00000001,
  B_COMMAND_KEY = 0x00000002,
  B_CONTROL_KEY = 0x00000004,
  B_CAPS_LOCK = 0x00000008,
  B_SCROLL_LOCK = 0x00000010,
  B_NUM_LOCK = 0x00000020,
  B_OPTION_KEY = 0x00000040,
  B_MENU_KEY = 0x00000080,
  B_LEFT_SHIFT_KEY = 0x00000100,
  B_RIGHT_SHIFT_KEY = 0x00000200,
  B_LEFT_COMMAND_KEY = 0x00000400,
  B_RIGHT_COMMAND_KEY = 0x00000800,
  B_LEFT_CONTROL_KEY = 0x00001000,
  B_RIGHT_CONTROL_KEY = 0x00002000,
  B_LEFT_OPTION_KEY = 0x00004000,
  B_RIGHT_OPTION_KEY = 0x00008000,
};

// Mouse buttons ("buttons" field).
enum {
  B_PRIMARY_MOUSE_BUTTON = 0x01,
  B_SECONDARY_MOUSE_BUTTON = 0x02,
  B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Transit codes of MouseMoved.
enum {
  B_ENTERED_VIEW = 0,
  B_INSIDE_VIEW,
  B_EXITED_VIEW,
  B_OUTSIDE_VIEW,
};

// Resizing modes: how a view's edges follow its parent when the parent is resized.
// Bits 0-3 say what the left edge keeps its distance to, bits 4-7 the right edge,
// bits 8-11 the top edge and bits 12-15 the bottom edge (1: the parent's left or
// top side, 2: its right or bottom side, 3: its centre). 0 is "left" or "top".
namespace pn_follow {
inline constexpr uint32 kNear = 1;
inline constexpr uint32 kFar = 2;
inline constexpr uint32 kCenter = 3;
inline constexpr uint32 Horizontal(uint32 leftRule, uint32 rightRule)
{
  return leftRule | (rightRule << 4);
}
inline constexpr uint32 Vertical(uint32 topRule, uint32 bottomRule)
{
  return (topRule << 8) | (bottomRule << 12);
}
} // namespace pn_follow

enum : uint32 {
  B_FOLLOW_NONE = 0,
  B_FOLLOW_LEFT = pn_follow::Horizontal(pn_follow::kNear, pn_follow::kNear),
  B_FOLLOW_RIGHT = pn_follow::Horizontal(pn_follow::kFar, pn_follow::kFar),
  B_FOLLOW_LEFT_RIGHT = pn_follow::Horizontal(pn_follow::kNear, pn_follow::kFar),
  B_FOLLOW_H_CENTER = pn_follow::Horizontal(pn_follow::kCenter, pn_follow::kCenter),
  B_FOLLOW_TOP = pn_follow::Vertical(pn_follow::kNear, pn_follow::kNear),
  B_FOLLOW_BOTTOM = pn_follow::Vertical(pn_follow::kFar, pn_follow::kFar),
  B_FOLLOW_TOP_BOTTOM = pn_follow::Vertical(pn_follow::kNear, pn_follow::kFar),
  B_FOLLOW_V_CENTER = pn_follow::Vertical(pn_follow::kCenter, pn_follow::kCenter),
  B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
  B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags (the constructor's flags argument; they never overlap the resizing mode).
enum : uint32 {
  B_FULL_UPDATE_ON_RESIZE = 0x80000000u,
  B_WILL_DRAW = 0x20000000u,
  B_PULSE_NEEDED = 0x10000000u,
  B_NAVIGABLE_JUMP = 0x08000000u,
  B_FRAME_EVENTS = 0x04000000u,
  B_NAVIGABLE = 0x02000000u,
  B_SUBPIXEL_PRECISE = 0x01000000u,
  B_DRAW_ON_CHILDREN = 0x00800000u,
  B_INPUT_METHOD_AWARE = 0x00400000u,
};

// How wide an alert's buttons or a tab view's tabs are drawn.
enum button_width {
  B_WIDTH_AS_USUAL,
  B_WIDTH_FIXED,
  B_WIDTH_FROM_WIDEST,
  B_WIDTH_FROM_LABEL,
};

enum alignment {
  B_ALIGN_LEFT,
  B_ALIGN_RIGHT,
  B_ALIGN_CENTER,
};

enum vertical_alignment {
  B_ALIGN_TOP = 0x10,
  B_ALIGN_MIDDLE = 0x20,
  B_ALIGN_BOTTOM = 0x30,
};

enum border_style {
  B_PLAIN_BORDER,
  B_FANCY_BORDER,
  B_NO_BORDER,
};

enum orientation {
  B_HORIZONTAL,
  B_VERTICAL,
};

// Standard colours of the user interface, for ui_color().
enum color_which {
  B_PANEL_BACKGROUND_COLOR = 1,
  B_MENU_BACKGROUND_COLOR = 2,
  B_WINDOW_TAB_COLOR = 3,
  B_KEYBOARD_NAVIGATION_COLOR = 4,
  B_DESKTOP_COLOR = 5,
  B_MENU_SELECTION_BACKGROUND_COLOR = 6,
  B_MENU_ITEM_TEXT_COLOR = 7,
  B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
  B_PANEL_TEXT_COLOR = 10,
  B_DOCUMENT_BACKGROUND_COLOR = 11,
  B_DOCUMENT_TEXT_COLOR = 12,
  B_CONTROL_BACKGROUND_COLOR = 13,
  B_CONTROL_TEXT_COLOR = 14,
  B_CONTROL_BORDER_COLOR = 15,
  B_CONTROL_HIGHLIGHT_COLOR = 16,
  B_NAVIGATION_BASE_COLOR = 17,
  B_SHINE_COLOR = 18,
  B_SHADOW_COLOR = 19,
};

rgb_color ui_color(color_which which);

// Shades of a colour for bevels (1.0 leaves the colour as it is).
inline constexpr float B_LIGHTEN_MAX_TINT = 0.0f;
inline constexpr float B_LIGHTEN_2_TINT = 0.385f;
inline constexpr float B_LIGHTEN_1_TINT = 0.590f;
inline constexpr float B_NO_TINT = 1.0f;
inline constexpr float B_DARKEN_1_TINT = 1.147f;
inline constexpr float B_DARKEN_2_TINT = 1.295f;
inline constexpr float B_DARKEN_3_TINT = 1.407f;
inline constexpr float B_DARKEN_4_TINT = 1.555f;
inline constexpr float B_DARKEN_MAX_TINT = 2.0f;

rgb_color tint_color(rgb_color color, float tint);
