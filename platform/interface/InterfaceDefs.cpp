/*
 * Holds the fixed palette behind the standard colour names and derives lighter or darker shades
 * from a given colour. The two functions share no state, so a bevel colour is usually had by
 * passing the result of one to the other.
 */
#include "InterfaceDefs.h"

#include <algorithm>
#include <cmath>

rgb_color ui_color(color_which which)
{
  switch (which) {
  case B_PANEL_BACKGROUND_COLOR:
  case B_MENU_BACKGROUND_COLOR:
  case B_CONTROL_BACKGROUND_COLOR:
    return make_color(216, 216, 216);
  case B_WINDOW_TAB_COLOR:
    return make_color(255, 203, 0);
  case B_KEYBOARD_NAVIGATION_COLOR:
    return make_color(0, 0, 229);
  case B_DESKTOP_COLOR:
    return make_color(51, 102, 152);
  case B_MENU_SELECTION_BACKGROUND_COLOR:
    return make_color(168, 168, 168);
  case B_DOCUMENT_BACKGROUND_COLOR:
  case B_SHINE_COLOR:
    return make_color(255, 255, 255);
  case B_CONTROL_BORDER_COLOR:
  case B_SHADOW_COLOR:
  case B_MENU_ITEM_TEXT_COLOR:
  case B_MENU_SELECTED_ITEM_TEXT_COLOR:
  case B_PANEL_TEXT_COLOR:
  case B_DOCUMENT_TEXT_COLOR:
  case B_CONTROL_TEXT_COLOR:
    return make_color(0, 0, 0);
  case B_CONTROL_HIGHLIGHT_COLOR:
  case B_NAVIGATION_BASE_COLOR:
    return make_color(102, 152, 203);
  }
  // Reached by values without a case, such as 9, which the enum skips; they get the panel grey.
  return make_color(216, 216, 216);
}

rgb_color tint_color(rgb_color color, float tint)
{
  // Below 1 the colour moves towards white, above 1 towards black.
  auto shade = [tint](uint8 value) -> uint8 {
    // For a value of 216, tint 0.59 gives 216 + 39 * 0.41 = 231.99, rounded to 232, and tint 1.147
    // gives 216 * 0.853 = 184.2, rounded to 184.
    float result =
        tint < 1.0f ? value + (255 - value) * (1.0f - tint) : value * (2.0f - std::min(tint, 2.0f));
    return static_cast<uint8>(std::lround(std::clamp(result, 0.0f, 255.0f)));
  };
  return make_color(shade(color.red), shade(color.green), shade(color.blue), color.alpha);
}
