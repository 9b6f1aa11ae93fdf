/*
 * Gives the kit a backend that works without a display. interface_backend falls back to a static
 * null object, so its callers need no null check; the windows made there accept every call, and
 * their painter draws nothing. The screen's frame comes from the override when one is set,
 * otherwise from the backend in use.
 */
#include "InterfaceBackend.h"

#include <atomic>

namespace {

class NullPainter : public Painter {
public:
  void SetClip(const std::vector<BRect>&) override {}
  void FillRect(BRect, const paint_style&) override {}
  void StrokeLine(BPoint, BPoint, const paint_style&) override {}
  void FillPolygon(const std::vector<BPoint>&, const paint_style&) override {}
  void StrokePolygon(const std::vector<BPoint>&, bool, const paint_style&) override {}
  void FillEllipse(BRect, const paint_style&) override {}
  void StrokeEllipse(BRect, const paint_style&) override {}
  void FillRoundRect(BRect, float, float, const paint_style&) override {}
  void StrokeRoundRect(BRect, float, float, const paint_style&) override {}
  void InvertRect(BRect) override {}
  // Returns the real advance although nothing is drawn, so code that places the next text by it
  // gets the font's own widths.
  float DrawString(const BFont& font, const char* text, int32 length, BPoint,
                   const paint_style&) override
  {
    return font.StringWidth(text, length);
  }
};

// A window without a display: it keeps its state and draws nowhere.
class NullHostWindow : public HostWindow {
public:
  void SetTitle(const char*) override {}
  void SetFrame(BRect) override {}
  void SetFlags(uint32) override {}
  void SetSizeLimits(float, float, float, float) override {}
  void Show() override {}
  void Hide() override {}
  void Activate() override { fActive = true; }
  bool IsActive() const override { return fActive; }
  void Minimize(bool) override {}
  // The same painter each time, owned by the window and gone with it.
  Painter* BeginPainting() override { return &fPainter; }
  void Flush(BRect) override {}
  status_t SaveImage(const char*) override { return B_UNSUPPORTED; }
  rgb_color PixelAt(int32, int32) override { return rgb_color{}; }
  void SetCursor(const void*) override {}
  void InputMethodStateChanged() override {}
  void ResetInputMethod() override {}
  void StartDrag(const BMessage&, BRect, BPoint) override {}

private:
  NullPainter fPainter;
  bool fActive = false;
};

class NullInterfaceBackend : public InterfaceBackend {
public:
  std::unique_ptr<HostWindow> CreateHostWindow(HostWindowClient*) override
  {
    return std::make_unique<NullHostWindow>();
  }
  // Inclusive edges: 0 to 1023 and 0 to 767 make 1024 x 768 pixels.
  BRect ScreenFrame() override { return BRect(0, 0, 1023, 767); }
};

NullInterfaceBackend sNullBackend;
std::atomic<InterfaceBackend*> sBackend{nullptr};
bool sHasOverride = false;
BRect sOverride;

} // namespace

InterfaceBackend* interface_backend()
{
  // Loaded once, so the pointer tested is the one returned even if another thread sets a backend
  // in between.
  InterfaceBackend* backend = sBackend.load();
  return backend != nullptr ? backend : &sNullBackend;
}

void set_interface_backend(InterfaceBackend* backend)
{
  sBackend.store(backend);
}

void set_screen_frame_override(const BRect* frame)
{
  // Null lifts the override; a frame is copied, so the caller's need not outlive the call.
  sHasOverride = frame != nullptr;
  if (frame != nullptr)
    sOverride = *frame;
}

BRect main_screen_frame()
{
  return sHasOverride ? sOverride : interface_backend()->ScreenFrame();
}
