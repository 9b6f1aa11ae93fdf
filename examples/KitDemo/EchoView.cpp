/*
 * Keeps two strings, the typed text and a status line, and draws both; the event handlers change
 * them and ask for a redraw. Keys and drops add to the text, while a single press on the text
 * starts a drag of it. TypedFrame links drawing and mouse handling: it places the caret and bounds
 * the area a drag can start from.
 */
#include "EchoView.h"

#include <AppDefs.h>
#include <Message.h>
#include <Window.h>
#include <cstdio>

EchoView::EchoView(BRect frame)
    : BView(frame, "echo", B_FOLLOW_ALL_SIDES,
            B_WILL_DRAW | B_NAVIGABLE | B_PULSE_NEEDED | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE)
{
  SetViewColor(255, 255, 255);
  fStatus = "Type here; Tab, arrows and Ctrl+I work too.";
}

void EchoView::AttachedToWindow()
{
  MakeFocus(true);
}

void EchoView::Draw(BRect)
{
  BRect bounds = Bounds();
  SetHighColor(IsFocus() ? make_color(0, 0, 229) : make_color(150, 150, 150));
  StrokeRect(bounds);
  BFont font = TypedFont();
  SetFont(&font);
  SetHighColor(0, 0, 0);
  DrawString(fTyped.c_str(), BPoint(10, 30));
  // The caret shows only in the lit half of the blink, and only where typing would arrive.
  if (fCaretOn && IsFocus() && Window()->IsActive()) {
    float x = TypedFrame().right + 1;
    StrokeLine(BPoint(x, 14), BPoint(x, 34));
  }
  SetFontSize(12);
  SetHighColor(90, 90, 90);
  DrawString(fStatus.c_str(), BPoint(10, bounds.bottom - 10));
}

BFont EchoView::TypedFont()
{
  BFont font(be_plain_font);
  font.SetSize(18);
  return font;
}

BRect EchoView::TypedFrame() const
{
  // Measured in the font it is drawn with, whatever font the view has now.
  return BRect(10, 12, 10 + TypedFont().StringWidth(fTyped.c_str()), 36);
}

void EchoView::KeyDown(const char* bytes, int32 numBytes)
{
  // For "é", the bytes C3 A9, the loop drops the continuation byte A9 and the step after it the
  // lead byte C3. On empty text neither does anything.
  if (numBytes == 1 && bytes[0] == B_BACKSPACE) {
    // Remove one whole UTF-8 character.
    while (!fTyped.empty() && (static_cast<unsigned char>(fTyped.back()) & 0xc0) == 0x80)
      fTyped.pop_back();
    if (!fTyped.empty())
      fTyped.pop_back();
  } else if (numBytes == 1 && static_cast<unsigned char>(bytes[0]) < 0x20) {
    fStatus = "Key code " + std::to_string(static_cast<int>(bytes[0]));
    // Control keys go on to the base class, which handles Tab navigation.
    BView::KeyDown(bytes, numBytes);
  } else {
    // One key can bring several bytes, since characters beyond ASCII arrive as UTF-8 sequences.
    fTyped.append(bytes, static_cast<size_t>(numBytes));
  }
  Invalidate();
}

void EchoView::MouseDown(BPoint where)
{
  // Stays 1 if the message has no click count.
  int32 clicks = 1;
  Window()->CurrentMessage()->FindInt32("clicks", &clicks);
  BRect textFrame = TypedFrame();
  if (clicks == 1 && !fTyped.empty() && textFrame.Contains(where)) {
    BMessage drag(B_MIME_DATA);
    drag.AddData("text/plain", B_MIME_TYPE, fTyped.data(), static_cast<ssize_t>(fTyped.size()));
    DragMessage(&drag, textFrame);
    fStatus = "Dragging the text";
    Invalidate();
    return;
  }
  char text[80];
  std::snprintf(text, sizeof text, "Mouse down at %.0f, %.0f (%d click%s)", where.x, where.y,
                static_cast<int>(clicks), clicks == 1 ? "" : "s");
  fStatus = text;
  MakeFocus(true);
  Invalidate();
}

void EchoView::MessageReceived(BMessage* message)
{
  if (!message->WasDropped()) {
    BView::MessageReceived(message);
    return;
  }
  const void* data = nullptr;
  ssize_t size = 0;
  entry_ref ref;
  if (message->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
    fTyped.append(static_cast<const char*>(data), static_cast<size_t>(size));
  // Takes each dropped file in turn, until FindRef finds no more.
  for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
    fTyped += " [" + ref.Name() + "]";
  // The drop point is in screen coordinates, the status in the view's own.
  BPoint where = ConvertFromScreen(message->DropPoint());
  char text[80];
  std::snprintf(text, sizeof text, "Dropped at %.0f, %.0f", where.x, where.y);
  fStatus = text;
  Invalidate();
}

void EchoView::Pulse()
{
  fCaretOn = !fCaretOn;
  Invalidate();
}

void EchoView::FrameResized(float width, float height)
{
  char text[80];
  std::snprintf(text, sizeof text, "Resized to %.0f x %.0f", width, height);
  // No Invalidate is needed: B_FULL_UPDATE_ON_RESIZE redraws the whole view.
  fStatus = text;
}
