// One day of the week on screen: the day's date in a narrow label column at the
// left, and the day's diary text in a scrolled text view beside it. Dragging the
// pane's upper or lower edge gives it height at the expense of its neighbour.
#pragma once

#include <Rect.h>
#include <SupportDefs.h>
#include <View.h>

class PnPreference;
class PnTextView;

class PnView : public BView {
public:
  // name is one of viewName ("viewsun" ...); the text view is "textsun", its scroll
  // view "scrlsun". The text view takes the settings' wrap, indent, tab width and font.
  PnView(BRect frame, const char* name, int32 dayIndex, const PnPreference& prefs);
  ~PnView() override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;

  // The pane and its text read to a listener as the pane's day ("Monday 22
  // December"), after the week's labels changed.
  void UpdateSpokenDay();

  // Back to the frame the pane was built with.
  void RestoreSize();

  // The label size: 18 for a pane built taller than 70 pixels, else 16.
  float LabelSize() const;
  // The lowest an edge drag leaves this pane: its three label lines.
  float MinimumHeight() const;

  PnTextView* textView = nullptr;
  int32 dayIndex;
  BRect origFrame;

private:
  // The pane on the other side of the dragged edge, or null.
  PnView* Neighbour(bool upperEdge) const;

  bool fDragging = false;
  bool fUpperEdge = false;
  float fLastScreenY = 0;
};
