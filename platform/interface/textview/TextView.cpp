#include "TextView.h"

#include "RunArrayFlattener.h"
#include "StyleMeasurer.h"
#include "TextDocument.h"
#include "TextDocumentClient.h"
#include "TextLayout.h"
#include "Utf8.h"

#include <AppDefs.h>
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
  explicit Hooks(BTextView* view) : view_(view) {}

  void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
  {
    view_->InsertText(text, length, offset, runs);
  }
  void DeleteText(int32 start, int32 end) override { view_->DeleteText(start, end); }
  void TextInserted(int32 offset, int32 length) override
  {
    view_->layout_->TextInserted(offset, length);
    view_->TextChanged();
  }
  void TextRemoved(int32 from, int32 to) override
  {
    view_->layout_->TextRemoved(from, to);
    view_->TextChanged();
  }
  void StylesChanged(int32 from, int32 to) override
  {
    view_->layout_->StylesChanged(from, to);
    view_->TextChanged();
  }
  void SelectionChanged() override { view_->SelectionChanged(); }

private:
  BTextView* view_;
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
  // The document must not call back into a view that is half gone.
  document_->SetClient(nullptr);
}

void BTextView::Init(BRect textRect, const BFont* font, const rgb_color* color)
{
  document_ = std::make_unique<TextDocument>();
  hooks_ = std::make_unique<Hooks>(this);
  measurer_ = std::make_unique<StyleMeasurer>(document_->Styles());
  layout_ = std::make_unique<TextLayout>(document_->Buffer(), document_->Runs());
  layout_->SetMeasurer(measurer_.get());
  TextStyle style;
  if (font != nullptr)
    style.font = *font;
  else
    GetFont(&style.font);
  if (color != nullptr)
    style.color = *color;
  document_->SetDefaultStyle(style);
  layout_->SetEmptyStyle(document_->InsertionStyleIndex());
  document_->SetClient(hooks_.get());
  textRect_ = textRect;
  UpdateLayoutGeometry();
}

// -- hooks -------------------------------------------------------------------------

void BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
  document_->PerformInsert(text, length, offset, runs);
  _AccessibleEvent(B_ACCESSIBLE_TEXT_INSERTED, offset, offset + length);
  _AccessibleEvent(B_ACCESSIBLE_CARET_MOVED, document_->SelectionStart(),
                   document_->SelectionEnd());
}

void BTextView::DeleteText(int32 start, int32 end)
{
  _AccessibleEvent(B_ACCESSIBLE_TEXT_REMOVING, start, end);
  document_->PerformDelete(start, end);
  _AccessibleEvent(B_ACCESSIBLE_CARET_MOVED, document_->SelectionStart(),
                   document_->SelectionEnd());
}

void BTextView::TextChanged()
{
  layout_->SetEmptyStyle(document_->InsertionStyleIndex());
  SyncComposition();
  goalX_ = -1;
  UpdateInputMethodCaret();
  UpdateScrollBars();
  InvalidateAll();
}

float BTextView::ScrollLimit() const
{
  // The text with the text rectangle's top margin above it and again below it.
  float height = layout_->Height() + 2 * std::max(textRect_.top, 0.0f);
  return std::max(height - Bounds().Height() - 1, 0.0f);
}

float BTextView::HorizontalScrollLimit() const
{
  // Unwrapped lines may run past the text rectangle: the widest one, with room for
  // the caret after it and the left margin again on the right.
  float width = wordWrap_ ? textRect_.right
                          : textRect_.left + layout_->Width() + 1 + std::max(textRect_.left, 0.0f);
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
  fRangeHeight = layout_->Height();
  BRect bounds = Bounds();
  float line = 0;
  PointAt(0, &line);
  line = std::max(line, 1.0f);
  if (vertical != nullptr) {
    float height = layout_->Height() + 2 * std::max(textRect_.top, 0.0f);
    vertical->SetRange(0, ScrollLimit());
    vertical->SetProportion(std::min((bounds.Height() + 1) / std::max(height, 1.0f), 1.0f));
    vertical->SetSteps(line, std::max(bounds.Height() - line, line));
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
  if (layout_->IsBuilt() && layout_->Height() != fRangeHeight)
    UpdateScrollBars();
}

void BTextView::SelectionChanged()
{
  // A composition follows the caret, over the selection it will replace.
  SyncComposition();
  goalX_ = -1;
  ShowCaret(true);
  UpdateInputMethodCaret();
  InvalidateAll();
  _AccessibleEvent(B_ACCESSIBLE_SELECTION_CHANGED, document_->SelectionStart(),
                   document_->SelectionEnd());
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
  inlineInput_.clear();
  // A whole new text is laid out afresh, once, when it is first needed.
  layout_->Invalidate();
  layout_->EndComposition();
  document_->SetText(text, length, runs);
  InvalidateAll();
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
  Insert(text, text != nullptr ? static_cast<int32>(std::strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
  Insert(document_->SelectionStart(), text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
  document_->Insert(offset, text, length, runs);
}

void BTextView::Delete()
{
  Delete(document_->SelectionStart(), document_->SelectionEnd());
}

void BTextView::Delete(int32 start, int32 end)
{
  document_->Delete(start, end);
}

const char* BTextView::Text() const
{
  return document_->Text();
}

int32 BTextView::TextLength() const
{
  return document_->TextLength();
}

void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
  document_->GetText(offset, length, buffer);
}

char BTextView::ByteAt(int32 offset) const
{
  return document_->ByteAt(offset);
}

int32 BTextView::CountLines()
{
  return static_cast<int32>(layout_->LinesBetween(0, std::numeric_limits<float>::max()).size());
}

float BTextView::TextHeight(int32 startLine, int32 endLine)
{
  std::vector<TextLine> lines = layout_->LinesBetween(0, std::numeric_limits<float>::max());
  float height = 0;
  for (int32 i = std::max<int32>(startLine, 0);
       i <= endLine && i < static_cast<int32>(lines.size()); i++)
    height += lines[i].height;
  return height;
}

// -- selection ---------------------------------------------------------------------

void BTextView::Select(int32 start, int32 end)
{
  document_->Select(start, end);
}

void BTextView::SelectAll()
{
  Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* end) const
{
  if (start != nullptr)
    *start = document_->SelectionStart();
  if (end != nullptr)
    *end = document_->SelectionEnd();
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
  return ShownPointAt(layout_->Shown().ToShown(offset), height);
}

BPoint BTextView::ShownPointAt(int32 offset, float* height) const
{
  TextLine line = layout_->LineAt(offset);
  if (height != nullptr)
    *height = line.height;
  return BPoint(textRect_.left + layout_->XOf(offset), textRect_.top + line.top);
}

int32 BTextView::OffsetAt(BPoint point) const
{
  return layout_->Shown().ToDocument(
      layout_->OffsetAt(point.x - textRect_.left, point.y - textRect_.top));
}

void BTextView::ScrollToSelection()
{
  // The whole selection when it fits, its start in any case.
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();
  if (end > start)
    ScrollToOffset(utf8::PreviousBoundary(document_->Buffer(), end));
  ScrollToOffset(start);
}

void BTextView::ScrollToOffset(int32 offset)
{
  ScrollToShown(layout_->Shown().ToShown(offset));
}

void BTextView::ScrollToShown(int32 offset)
{
  // A view outside a window has nothing to scroll, and needs no layout for it.
  if (Window() == nullptr)
    return;
  float height = 0;
  BPoint point = ShownPointAt(offset, &height);
  FollowLaidOutHeight();
  BRect bounds = Bounds();
  float x = bounds.left;
  float y = bounds.top;
  if (point.y < bounds.top)
    y = point.y;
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
  if (!wordWrap_)
    x = std::min(x, std::max(HorizontalScrollLimit(), bounds.left));
  x = std::max(x, 0.0f);
  y = std::max(y, 0.0f);
  if (x != bounds.left || y != bounds.top)
    ScrollTo(BPoint(x, y));
}

// -- styles ------------------------------------------------------------------------

void BTextView::SetStylable(bool stylable)
{
  document_->SetStylable(stylable);
}

bool BTextView::IsStylable() const
{
  return document_->IsStylable();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
  document_->SetFontAndColor(font, mode, color);
  layout_->SetEmptyStyle(document_->InsertionStyleIndex());
  // What is being composed takes the new typing style too.
  SyncComposition();
  InvalidateAll();
}

void BTextView::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                                const rgb_color* color)
{
  document_->SetFontAndColor(start, end, font, mode, color);
}

void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
  document_->GetFontAndColor(offset, font, color);
}

text_run_array* BTextView::RunArray(int32 start, int32 end, int32* length) const
{
  std::unique_ptr<text_run_array> runs = document_->RunArray(start, end);
  if (length != nullptr)
    *length = static_cast<int32>(RunArrayFlattener::Flatten(*runs).size());
  return runs.release();
}

void BTextView::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
  document_->SetRunArray(start, end, runs);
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
  if (editable == editable_)
    return;
  editable_ = editable;
  if (!editable_) {
    inlineInput_.clear();
    SyncComposition();
  }
  InvalidateAll();
}

void BTextView::MakeSelectable(bool selectable)
{
  if (selectable == selectable_)
    return;
  selectable_ = selectable;
  InvalidateAll();
}

void BTextView::SetWordWrap(bool wrap)
{
  wordWrap_ = wrap;
  UpdateLayoutGeometry();
}

void BTextView::SetTextRect(BRect rect)
{
  textRect_ = rect;
  UpdateLayoutGeometry();
}

void BTextView::SetTabWidth(float width)
{
  tabWidth_ = width;
  UpdateLayoutGeometry();
}

void BTextView::UpdateLayoutGeometry()
{
  ViewAnchor anchor = TakeAnchor();
  layout_->SetWrap(wordWrap_, textRect_.Width());
  layout_->SetTabWidth(tabWidth_);
  UpdateScrollBars();
  KeepAnchor(anchor);
  InvalidateAll();
}

BTextView::ViewAnchor BTextView::TakeAnchor() const
{
  ViewAnchor anchor;
  // Lines never laid out were never shown, and a view outside a window shows none.
  if (Window() == nullptr || !layout_->IsBuilt())
    return anchor;
  BRect bounds = Bounds();
  float bottom = bounds.top + fShownHeight;
  float height = 0;
  int32 caret = document_->SelectionStart();
  BPoint point = PointAt(caret, &height);
  anchor.caret = point.y < bottom && point.y + height > bounds.top;
  anchor.offset = anchor.caret ? caret : OffsetAt(BPoint(textRect_.left, bounds.top));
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
  measurer_->Reset();
  layout_->SetMeasurer(measurer_.get());
  UpdateScrollBars();
  fShownHeight = Bounds().Height();
}

void BTextView::DetachedFromWindow()
{
  SetAutoScrolling(false);
  BView::DetachedFromWindow();
  tracking_ = false;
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
  BView::ScrollTo(where);
  // The caret moved on the screen: the input method's window follows it.
  UpdateInputMethodCaret();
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
  if (autoScrolling_) {
    AutoScroll();
    return;
  }
  if (!IsFocus() || !editable_ || document_->SelectionStart() != document_->SelectionEnd())
    return;
  // No caret blinks in an inactive window.
  if (!Window()->IsActive())
    return;
  // A caret just moved or shown stays on a while, so that it is seen while typing.
  bigtime_t now = system_time();
  if (caretVisible_ && now - caretToggled_ < kCaretShownAtLeast)
    return;
  caretVisible_ = !caretVisible_;
  caretToggled_ = now;
  Invalidate(CaretRect());
}

void BTextView::ShowCaret(bool)
{
  caretVisible_ = true;
  caretToggled_ = system_time();
}

BRect BTextView::CaretRect() const
{
  float height = 0;
  // Inside a composition the caret is where the input method puts it, on the line
  // the composition is laid out on.
  BPoint point = inlineInput_.empty() ? PointAt(document_->SelectionStart(), &height)
                                      : ShownPointAt(CompositionCaret(), &height);
  return BRect(point.x - 1, point.y, point.x + 1, point.y + height - 1);
}

void BTextView::SyncComposition()
{
  if (inlineInput_.empty()) {
    if (layout_->Shown().IsComposing()) {
      layout_->EndComposition();
      UpdateScrollBars();
      InvalidateAll();
    }
    return;
  }
  layout_->SetComposition(document_->SelectionStart(), document_->SelectionEnd(), inlineInput_,
                          document_->TypedStyleIndex());
  // The composition may make the text taller or wider.
  UpdateScrollBars();
  InvalidateAll();
}

int32 BTextView::CompositionCaret() const
{
  return layout_->Shown().CompositionStart() + inlineSelectionStart_;
}

void BTextView::CommitComposition()
{
  if (inlineInput_.empty())
    return;
  std::string text;
  text.swap(inlineInput_);
  SyncComposition();
  ResetInputMethod();
  if (editable_)
    TypeBytes(text.data(), static_cast<int32>(text.size()));
}

void BTextView::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_TEXT;
  if (!editable_)
    description->state |= B_ACCESSIBLE_READ_ONLY;
  if (selectable_)
    description->state |= B_ACCESSIBLE_SELECTABLE;
  // A text view takes the focus by a click even where it is not in the Tab order.
  if (editable_ || selectable_)
    description->state |= B_ACCESSIBLE_FOCUSABLE;
}
