// A screen of the display; only the main screen exists.
#pragma once

#include "GraphicsDefs.h"
#include "Rect.h"

class BWindow;

struct screen_id {
  int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
  explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
  explicit BScreen(BWindow* window);

  bool IsValid() const { return fValid; }
  status_t SetToNext() { return B_ERROR; }
  // (0, 0, width - 1, height - 1) in pixels.
  BRect Frame() const;
  color_space ColorSpace() const { return B_RGB32; }
  screen_id ID() const { return B_MAIN_SCREEN_ID; }

private:
  bool fValid;
};
