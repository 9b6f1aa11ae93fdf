/*
 * Reports the main screen's frame, or an empty rectangle when the id is another.
 */
#include "Screen.h"

#include "InterfaceBackend.h"

BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

BScreen::BScreen(BWindow*) : fValid(true) {}

BRect BScreen::Frame() const
{
  return fValid ? main_screen_frame() : BRect();
}
