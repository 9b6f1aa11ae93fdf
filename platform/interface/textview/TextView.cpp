#include "TextView.h"

#include "RunArrayFlattener.h"
#include "StyleMeasurer.h"
#include "TextDocument.h"
#include "TextDocumentClient.h"
#include "TextLayout.h"
#include "Utf8.h"

#include <AppDefs.h>
#include <Menu.h>
#include <OS.h>
#include <ScrollBar.h>
#include <Window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

// Passes the document's requests to the view's virtual hooks, and its notices on.
class BTextView::Hooks : public TextDocumentClient {
public:
  explicit Hooks(BTextView* view) : fView(view) {}

  void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
  {
    fView->InsertText(text, length, offset, runs);
  }
  void DeleteText(int32 start, int32 end) override { fView->DeleteText(start, end); }
  // While a whole new text goes in, the view follows once, when it is in.
  void TextInserted(int32 offset, int32 length) override
  {
    if (fView->fReplacingText)
      return;
    fView->fLayout->TextInserted(offset, length);
    fView->TextChanged();
  }
  void TextRemoved(int32 from, int32 to) override
  {
    if (fView->fReplacingText)
      return;
    fView->fLayout->TextRemoved(from, to);
    fView->TextChanged();
  }
  void StylesChanged(int32 from, int32 to) override
  {
    if (fView->fReplacingText)
      return;
    fView->fLayout->StylesChanged(from, to);
    fView->TextChanged();
  }
  void SelectionChanged() override { fView->SelectionChanged(); }

private:
  BTextView* fView;
};

namespace {
// The view needs its pulse for the caret, frame events for wrapping and input
// methods for text that is composed before it is typed.
constexpr uint32 kTextViewFlags = B_FRAME_EVENTS | B_PULSE_NEEDED | B_INPUT_METHOD_AWARE;
constexpr bigtime_t kCaretShownAtLeast = 250000;
} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags | kTextViewFlags)
{
  Init(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | kTextViewFlags)
{
  Init(textRect, initialFont, initialColor);
}

BTextView::~BTextView()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
  // The document must not call back into a view that is half gone.
  fDocument->SetClient(nullptr);
}

void BTextView::Init(BRect textRect, const BFont* font, const rgb_color* color)
{
  fDocument = std::make_unique<TextDocument>();
  fHooks = std::make_unique<Hooks>(this);
  fMeasurer = std::make_unique<StyleMeasurer>(fDocument->Styles());
  fLayout = std::make_unique<TextLayout>(fDocument->Buffer(), fDocument->Runs());
  fLayout->SetMeasurer(fMeasurer.get());
  TextStyle style;
  if (font != nullptr)
    style.font = *font;
  else
    GetFont(&style.font);
  if (color != nullptr)
    style.color = *color;
  fDocument->SetDefaultStyle(style);
  fLayout->SetEmptyStyle(fDocument->InsertionStyleIndex());
  fDocument->SetClient(fHooks.get());
  fTextRect = textRect;
  // Laying out the text above what is shown moves it: the view scrolls with it, so
  // that its lines stay where they are on the screen.
  fLayout->SetKeptTopListener([this](float top) {
    if (Window() != nullptr)
      BView::ScrollTo(BPoint(Bounds().left, top + fTextRect.top));
  });
  TellLayoutTheTop();
  UpdateLayoutGeometry();
}

void BTextView::TellLayoutTheTop()
{
  fLayout->SetKeptTop(Bounds().top - fTextRect.top);
}

// -- hooks -------------------------------------------------------------------------

void BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
  fDocument->PerformInsert(text, length, offset, runs);
  _AccessibleEvent(B_ACCESSIBLE_TEXT_INSERTED, offset, offset + length);
  _AccessibleEvent(B_ACCESSIBLE_CARET_MOVED, fDocument->SelectionStart(),
                   fDocument->SelectionEnd());
}

void BTextView::DeleteText(int32 start, int32 end)
{
  _AccessibleEvent(B_ACCESSIBLE_TEXT_REMOVING, start, end);
  fDocument->PerformDelete(start, end);
  _AccessibleEvent(B_ACCESSIBLE_CARET_MOVED, fDocument->SelectionStart(),
                   fDocument->SelectionEnd());
}

void BTextView::TextChanged()
{
  fLayout->SetEmptyStyle(fDocument->InsertionStyleIndex());
  SyncComposition();
  fGoalX = -1;
  UpdateInputMethodCaret();
  UpdateScrollBars();
  InvalidateAll();
}

float BTextView::ScrollLimit() const
{
  // The text with the text rectangle's top margin above it and again below it.
  float height = fLayout->Height() + 2 * std::max(fTextRect.top, 0.0f);
  return std::max(height - Bounds().Height() - 1, 0.0f);
}

float BTextView::HorizontalScrollLimit() const
{
  // Unwrapped lines may run past the text rectangle: the widest one, with room for
  // the caret after it and the left margin again on the right.
  float width = fWordWrap ? fTextRect.right
                          : fTextRect.left + fLayout->Width() + 1 + std::max(fTextRect.left, 0.0f);
  return std::max(width - Bounds().Width(), 0.0f);
}

void BTextView::UpdateScrollBars()
{
  if (Window() == nullptr)
    return;
  BScrollBar* vertical = ScrollBar(B_VERTICAL);
  BScrollBar* horizontal = ScrollBar(B_HORIZONTAL);
  if (vertical == nullptr && horizontal == nullptr)
    return;
  fScrollBarsStale = Window()->IsHidden();
  if (fScrollBarsStale)
    return;
  fRangeHeight = fLayout->Height();
  BRect bounds = Bounds();
  float line = 0;
  PointAt(0, &line);
  line = std::max(line, 1.0f);
  if (vertical != nullptr) {
    float height = fLayout->Height() + 2 * std::max(fTextRect.top, 0.0f);
    vertical->SetRange(0, ScrollLimit());
    vertical->SetProportion(std::min((bounds.Height() + 1) / std::max(height, 1.0f), 1.0f));
    vertical->SetSteps(line, std::max(bounds.Height() - line, line));
    // The view may have moved past the range it had, with the text laid out above it.
    vertical->_TargetScrolled(this, Bounds().LeftTop());
  }
  if (horizontal != nullptr) {
    float width = HorizontalScrollLimit() + bounds.Width();
    horizontal->SetRange(0, HorizontalScrollLimit());
    horizontal->SetProportion(std::min((bounds.Width() + 1) / std::max(width + 1, 1.0f), 1.0f));
    horizontal->SetSteps(line, std::max(bounds.Width() - line, line));
  }
}

void BTextView::FollowLaidOutHeight()
{
  if (fScrollBarsStale || (fLayout->IsBuilt() && fLayout->Height() != fRangeHeight))
    UpdateScrollBars();
}

void BTextView::SelectionChanged()
{
  // A composition follows the caret, over the selection it will replace.
  SyncComposition();
  fGoalX = -1;
  ShowCaret(true);
  UpdateInputMethodCaret();
  InvalidateAll();
  _AccessibleEvent(B_ACCESSIBLE_SELECTION_CHANGED, fDocument->SelectionStart(),
                   fDocument->SelectionEnd());
}

void BTextView::UpdateInputMethodCaret()
{
  // The input method puts its window next to the caret, in the active window only:
  // another window's caret waits until that window is activated (finding it in a long
  // text may lay out all of the text before it).
  if (Window() != nullptr && IsFocus() && Window()->IsActive())
    SetInputMethodCaret(CaretRect());
}

void BTextView::InvalidateAll()
{
  if (Window() != nullptr)
    Invalidate();
}

// -- text --------------------------------------------------------------------------

void BTextView::SetText(const char* text, const text_run_array* runs)
{
  SetText(text, text != nullptr ? static_cast<int32>(std::strlen(text)) : 0, runs);
}

void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
  BeginNewText();
  fDocument->SetText(text, length, runs);
  EndNewText();
}

void BTextView::SetText(std::string&& text, const text_run_array* runs)
{
  BeginNewText();
  fDocument->SetText(std::move(text), runs);
  EndNewText();
}

void BTextView::BeginNewText()
{
  fInlineInput.clear();
  fLayout->EndComposition();
  fReplacingText = true;
}

void BTextView::EndNewText()
{
  fReplacingText = false;
  // A whole new text is laid out afresh, once, when it is first needed.
  fLayout->Invalidate();
  TextChanged();
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
  Insert(text, text != nullptr ? static_cast<int32>(std::strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
  Insert(fDocument->SelectionStart(), text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
  fDocument->Insert(offset, text, length, runs);
}

void BTextView::Delete()
{
  Delete(fDocument->SelectionStart(), fDocument->SelectionEnd());
}

void BTextView::Delete(int32 start, int32 end)
{
  fDocument->Delete(start, end);
}

const char* BTextView::Text() const
{
  return fDocument->Text();
}

int32 BTextView::TextLength() const
{
  return fDocument->TextLength();
}

void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
  fDocument->GetText(offset, length, buffer);
}

char BTextView::ByteAt(int32 offset) const
{
  return fDocument->ByteAt(offset);
}

int32 BTextView::CountLines()
{
  return static_cast<int32>(fLayout->LinesBetween(0, std::numeric_limits<float>::max()).size());
}

float BTextView::TextHeight(int32 startLine, int32 endLine)
{
  std::vector<TextLine> lines = fLayout->LinesBetween(0, std::numeric_limits<float>::max());
  float height = 0;
  for (int32 i = std::max<int32>(startLine, 0);
       i <= endLine && i < static_cast<int32>(lines.size()); i++)
    height += lines[i].height;
  return height;
}

// -- selection ---------------------------------------------------------------------

void BTextView::Select(int32 start, int32 end)
{
  fDocument->Select(start, end);
}

void BTextView::SelectAll()
{
  Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* end) const
{
  if (start != nullptr)
    *start = fDocument->SelectionStart();
  if (end != nullptr)
    *end = fDocument->SelectionEnd();
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
  return ShownPointAt(fLayout->Shown().ToShown(offset), height);
}

BPoint BTextView::ShownPointAt(int32 offset, float* height) const
{
  TextLine line = fLayout->LineAt(offset);
  if (height != nullptr)
    *height = line.height;
  return BPoint(fTextRect.left + fLayout->XOf(offset), fTextRect.top + line.top);
}

int32 BTextView::OffsetAt(BPoint point) const
{
  return fLayout->Shown().ToDocument(
      fLayout->OffsetAt(point.x - fTextRect.left, point.y - fTextRect.top));
}

void BTextView::ScrollToSelection()
{
  // The whole selection when it fits, its start in any case.
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  if (end > start)
    ScrollToOffset(utf8::PreviousBoundary(fDocument->Buffer(), end));
  ScrollToOffset(start);
}

void BTextView::ScrollToOffset(int32 offset)
{
  ScrollToShown(fLayout->Shown().ToShown(offset));
}

void BTextView::ScrollToShown(int32 offset)
{
  // A view outside a window has nothing to scroll, and needs no layout for it.
  if (Window() == nullptr)
    return;
  // What the view will show around the line is laid out first, so that the line stays
  // where it is put once that is drawn.
  fLayout->LayOutAround(offset, Bounds().Height(), Bounds().Height());
  float height = 0;
  BPoint point = ShownPointAt(offset, &height);
  FollowLaidOutHeight();
  BRect bounds = Bounds();
  float x = bounds.left;
  float y = bounds.top;
  // The first line comes into view with the margin above it, as the text starts.
  if (point.y < bounds.top)
    y = point.y <= fTextRect.top ? 0 : point.y;
  else if (point.y + height > bounds.bottom)
    y = point.y + height - bounds.Height();
  // A quarter of the view's width of margin, so that typing does not scroll per key.
  float margin = std::max(bounds.Width() / 4, 1.0f);
  if (point.x < bounds.left)
    x = point.x - margin;
  else if (point.x + 1 > bounds.right)
    x = point.x + margin - bounds.Width();
  // Unwrapped, the widest line ends the range, as the scroll bar shows it; wrapped
  // lines keep their blanks past the edge, which the caret may still follow.
  if (!fWordWrap)
    x = std::min(x, std::max(HorizontalScrollLimit(), bounds.left));
  x = std::max(x, 0.0f);
  y = std::max(y, 0.0f);
  if (x != bounds.left || y != bounds.top)
    ScrollTo(BPoint(x, y));
}

// -- styles ------------------------------------------------------------------------

void BTextView::SetStylable(bool stylable)
{
  fDocument->SetStylable(stylable);
}

bool BTextView::IsStylable() const
{
  return fDocument->IsStylable();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
  fDocument->SetFontAndColor(font, mode, color);
  fLayout->SetEmptyStyle(fDocument->InsertionStyleIndex());
  // What is being composed takes the new typing style too.
  SyncComposition();
  InvalidateAll();
}

void BTextView::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                                const rgb_color* color)
{
  fDocument->SetFontAndColor(start, end, font, mode, color);
}

void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
  fDocument->GetFontAndColor(offset, font, color);
}

text_run_array* BTextView::RunArray(int32 start, int32 end, int32* length) const
{
  std::unique_ptr<text_run_array> runs = fDocument->RunArray(start, end);
  if (length != nullptr)
    *length = static_cast<int32>(RunArrayFlattener::Flatten(*runs).size());
  return runs.release();
}

TextSnapshot BTextView::Snapshot() const
{
  return fDocument->Snapshot();
}

void BTextView::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
  fDocument->SetRunArray(start, end, runs);
}

void* BTextView::FlattenRunArray(const text_run_array* runs, int32* size)
{
  text_run_array none;
  std::vector<uint8> flat = RunArrayFlattener::Flatten(runs != nullptr ? *runs : none);
  void* data = std::malloc(flat.size());
  if (data == nullptr) {
    if (size != nullptr)
      *size = 0;
    return nullptr;
  }
  std::memcpy(data, flat.data(), flat.size());
  if (size != nullptr)
    *size = static_cast<int32>(flat.size());
  return data;
}

text_run_array* BTextView::UnflattenRunArray(const void* data, int32 length, int32* size)
{
  size_t used = 0;
  std::unique_ptr<text_run_array> runs =
      RunArrayFlattener::Unflatten(data, length > 0 ? static_cast<size_t>(length) : 0, &used);
  if (size != nullptr)
    *size = runs != nullptr ? static_cast<int32>(used) : 0;
  return runs.release();
}

text_run_array* BTextView::AllocRunArray(int32 count, int32* size)
{
  auto* runs = new text_run_array(count);
  if (size != nullptr)
    *size = static_cast<int32>(RunArrayFlattener::Flatten(*runs).size());
  return runs;
}

void BTextView::FreeRunArray(text_run_array* runs)
{
  delete runs;
}

// -- behaviour ---------------------------------------------------------------------

void BTextView::MakeEditable(bool editable)
{
  if (editable == fEditable)
    return;
  fEditable = editable;
  if (!fEditable) {
    fInlineInput.clear();
    SyncComposition();
  }
  // Nothing can be typed: the input method is off while the view has the focus, and
  // what it would commit goes nowhere unheard.
  SetFlags(editable ? Flags() | B_INPUT_METHOD_AWARE : Flags() & ~B_INPUT_METHOD_AWARE);
  if (IsFocus() && Window() != nullptr && Window()->_Host() != nullptr)
    Window()->_Host()->InputMethodStateChanged();
  _AccessibleEvent(B_ACCESSIBLE_STATE_CHANGED);
  InvalidateAll();
}

void BTextView::MakeSelectable(bool selectable)
{
  if (selectable == fSelectable)
    return;
  fSelectable = selectable;
  InvalidateAll();
}

void BTextView::SetWordWrap(bool wrap)
{
  fWordWrap = wrap;
  UpdateLayoutGeometry();
}

void BTextView::SetTextRect(BRect rect)
{
  fTextRect = rect;
  TellLayoutTheTop();
  UpdateLayoutGeometry();
}

void BTextView::SetTabWidth(float width)
{
  fTabWidth = width;
  UpdateLayoutGeometry();
}

void BTextView::UpdateLayoutGeometry()
{
  ViewAnchor anchor = TakeAnchor();
  fLayout->SetWrap(fWordWrap, fTextRect.Width());
  fLayout->SetTabWidth(fTabWidth);
  UpdateScrollBars();
  KeepAnchor(anchor);
  InvalidateAll();
}

BTextView::ViewAnchor BTextView::TakeAnchor() const
{
  ViewAnchor anchor;
  // Lines never laid out were never shown, and a view outside a window shows none.
  if (Window() == nullptr || !fLayout->IsBuilt())
    return anchor;
  BRect bounds = Bounds();
  float bottom = bounds.top + fShownHeight;
  float height = 0;
  int32 caret = fDocument->SelectionStart();
  // A caret in text never laid out is not shown (and finding it would lay that out).
  if (!fLayout->IsEstimatedOutside(fLayout->Shown().ToShown(caret), bounds.top - fTextRect.top,
                                   bottom - fTextRect.top)) {
    BPoint point = PointAt(caret, &height);
    anchor.caret = point.y < bottom && point.y + height > bounds.top;
  }
  anchor.offset = anchor.caret ? caret : OffsetAt(BPoint(fTextRect.left, bounds.top));
  anchor.fromTop = PointAt(anchor.offset).y - bounds.top;
  return anchor;
}

void BTextView::KeepAnchor(const ViewAnchor& anchor)
{
  if (Window() == nullptr)
    return;
  BRect bounds = Bounds();
  fShownHeight = bounds.Height();
  if (anchor.offset < 0)
    return;
  // The lines around the anchor's are laid out first: they are what will be shown.
  fLayout->LayOutAround(fLayout->Shown().ToShown(anchor.offset), bounds.Height(), bounds.Height());
  bounds = Bounds();
  float height = 0;
  BPoint point = PointAt(anchor.offset, &height);
  float top = point.y - anchor.fromTop;
  if (anchor.caret)
    top = std::min(std::max(top, point.y + height - 1 - bounds.Height()), point.y);
  top = std::clamp(top, 0.0f, std::max(ScrollLimit(), 0.0f));
  if (top != bounds.top)
    ScrollTo(BPoint(bounds.left, top));
}

// -- view hooks --------------------------------------------------------------------

void BTextView::AttachedToWindow()
{
  BView::AttachedToWindow();
  // The caret blinks with the window's pulse.
  if (Window()->PulseRate() <= 0 || Window()->PulseRate() > 500000)
    Window()->SetPulseRate(500000);
  SetViewCursor(B_I_BEAM_CURSOR);
  // The display's fonts may measure otherwise than those the view was built with.
  fMeasurer->Reset();
  fLayout->SetMeasurer(fMeasurer.get());
  UpdateScrollBars();
  fShownHeight = Bounds().Height();
}

void BTextView::DetachedFromWindow()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
  fContextMenuOpen = false;
  SetAutoScrolling(false);
  BView::DetachedFromWindow();
  fTracking = false;
}

void BTextView::FrameResized(float width, float height)
{
  ViewAnchor anchor = TakeAnchor();
  BView::FrameResized(width, height);
  UpdateScrollBars();
  KeepAnchor(anchor);
}

void BTextView::ScrollTo(BPoint where)
{
  where.y = SettledTop(where.y);
  BView::ScrollTo(where);
  TellLayoutTheTop();
  // The caret moved on the screen: the input method's window follows it.
  UpdateInputMethodCaret();
}

float BTextView::SettledTop(float top)
{
  // Up by less than a view's height, over text not laid out yet: the lines shown move
  // down by exactly the distance scrolled, whatever the text above them proves to be.
  const BRect bounds = Bounds();
  if (Window() == nullptr || top >= bounds.top || top <= 0 ||
      top < bounds.top - bounds.Height() - 1 || !fLayout->IsBuilt() || fLayout->IsLaidOut())
    return top;
  const TextLine anchor = fLayout->LineAtY(bounds.top - fTextRect.top);
  const float above = anchor.top + fTextRect.top - top;
  fLayout->LayOutAround(anchor.start, above, bounds.Height());
  const float settled = fLayout->LineAt(anchor.start).top + fTextRect.top - above;
  return std::clamp(settled, 0.0f, std::max(ScrollLimit(), 0.0f));
}

void BTextView::MakeFocus(bool focus)
{
  BView::MakeFocus(focus);
  // Another view taking the focus (a click in another day) ends a composition here,
  // as a click inside this view does.
  if (!focus)
    CommitComposition();
  ShowCaret(true);
  UpdateInputMethodCaret();
  InvalidateAll();
}

void BTextView::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  ShowCaret(true);
  if (active)
    UpdateInputMethodCaret();
  InvalidateAll();
}

void BTextView::Pulse()
{
  if (fAutoScrolling) {
    AutoScroll();
    return;
  }
  if (!IsFocus() || !fEditable || fDocument->SelectionStart() != fDocument->SelectionEnd())
    return;
  // No caret blinks in an inactive window.
  if (!Window()->IsActive())
    return;
  // A caret just moved or shown stays on a while, so that it is seen while typing.
  bigtime_t now = system_time();
  if (fCaretVisible && now - fCaretToggled < kCaretShownAtLeast)
    return;
  fCaretVisible = !fCaretVisible;
  fCaretToggled = now;
  Invalidate(CaretRect());
}

void BTextView::ShowCaret(bool)
{
  fCaretVisible = true;
  fCaretToggled = system_time();
}

BRect BTextView::CaretRect() const
{
  float height = 0;
  // Inside a composition the caret is where the input method puts it, on the line
  // the composition is laid out on.
  BPoint point = fInlineInput.empty() ? PointAt(fDocument->SelectionStart(), &height)
                                      : ShownPointAt(CompositionCaret(), &height);
  return BRect(point.x - 1, point.y, point.x + 1, point.y + height - 1);
}

void BTextView::SyncComposition()
{
  if (fInlineInput.empty()) {
    if (fLayout->Shown().IsComposing()) {
      fLayout->EndComposition();
      UpdateScrollBars();
      InvalidateAll();
    }
    return;
  }
  fLayout->SetComposition(fDocument->SelectionStart(), fDocument->SelectionEnd(), fInlineInput,
                          fDocument->TypedStyleIndex());
  // The composition may make the text taller or wider.
  UpdateScrollBars();
  InvalidateAll();
}

int32 BTextView::CompositionCaret() const
{
  return fLayout->Shown().CompositionStart() + fInlineSelectionStart;
}

void BTextView::CommitComposition()
{
  if (fInlineInput.empty())
    return;
  std::string text;
  text.swap(fInlineInput);
  SyncComposition();
  ResetInputMethod();
  if (fEditable)
    TypeBytes(text.data(), static_cast<int32>(text.size()));
}

void BTextView::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_TEXT;
  if (!fEditable)
    description->state |= B_ACCESSIBLE_READ_ONLY;
  if (fSelectable)
    description->state |= B_ACCESSIBLE_SELECTABLE;
  // A text view takes the focus by a click even where it is not in the Tab order.
  if (fEditable || fSelectable)
    description->state |= B_ACCESSIBLE_FOCUSABLE;
}
