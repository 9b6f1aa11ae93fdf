// A scroll bar: arrows at both ends, a track and a thumb. Its value is the scroll
// position of its target view along its orientation; changing the value scrolls the
// target. Arrows step by the small step, clicks in the track by the large one (both
// repeat while the button is held), the thumb follows a drag and the mouse wheel
// steps three small steps a notch.
#pragma once

#include "InterfaceDefs.h"
#include "View.h"

inline constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;

class BScrollBar : public BView {
public:
  BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
             orientation direction);
  ~BScrollBar() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void MessageReceived(BMessage* message) override;
  void FrameResized(float width, float height) override;

  // Clamped to the range; calls ValueChanged when the value moves.
  void SetValue(float value);
  float Value() const { return fValue; }
  // Scrolls the target to the value (the default) and redraws.
  virtual void ValueChanged(float newValue);

  void SetRange(float min, float max);
  void GetRange(float* min, float* max) const;
  void SetSteps(float smallStep, float largeStep);
  void GetSteps(float* smallStep, float* largeStep) const;
  // The visible share of the whole (0 to 1), which sizes the thumb; 0 lets the bar
  // work it out from the target's size.
  void SetProportion(float proportion);
  float Proportion() const;

  void SetTarget(BView* target);
  BView* Target() const { return fTarget; }
  orientation Orientation() const { return fOrientation; }

  // Scrolls by whole steps, as the arrows and the wheel do.
  void ScrollBySteps(float steps);

  // Kit internals: the target scrolled itself; the bar shows it without scrolling it
  // back (a target may scroll past the range the bar knows yet).
  void _TargetScrolled(BView* target, BPoint origin) override;

private:
  enum class Part { None, LessArrow, MoreArrow, LessPage, MorePage, Thumb };

  float Length() const;
  float ArrowLength() const;
  BRect ThumbFrame() const;
  Part PartAt(BPoint where) const;
  float Along(BPoint point) const { return fOrientation == B_VERTICAL ? point.y : point.x; }
  void DrawArrow(BRect frame, bool less, bool pressed);
  void Step(Part part);
  // While the button stays down over the part pressed, it goes on stepping.
  void RepeatWhileHeld(Part part);

  BView* fTarget;
  float fMin;
  float fMax;
  float fValue = 0;
  float fSmallStep = 10;
  float fLargeStep = 100;
  float fProportion = 0;
  orientation fOrientation;
  Part fPressed = Part::None;
  // While dragging the thumb: where along the bar it was grabbed, from its start.
  float fGrabOffset = 0;
};
