/*
 * Lays out an alert window, shows it and hands the chosen button to whoever asked. The constructor
 * collects the labels and creates the view, then Layout() wraps the text, places the buttons and
 * sizes the window. The view reports input through _Choose(), which records the first choice in
 * fChoice. From there two paths lead on: the waiting Go() polls fChoice and returns it, while the
 * Go() with an invoker returns at once and a posted message closes the alert later. Both end in
 * Quit(), so the alert must not be used afterwards.
 */
#include "Alert.h"

#include <algorithm>

#include "AlertView.h"
#include "AppBackend.h"
#include "Application.h"
#include "InterfaceBackend.h"

namespace {

// Hooks shared by all alerts; null means not installed, and each is tested before it is called.
alert_observer sObserver = nullptr;
alert_answer_observer sAnswerObserver = nullptr;
alert_line_breaks sLineBreaks = nullptr;

// With an icon the text gets 320 - 52 - 12 = 256 pixels, without one 320 - 12 - 12 = 296.
const float kWidth = 320;
const float kTextLeft = 52;
const float kMargin = 12;
const float kButtonHeight = 24;
const float kButtonGap = 10;

// Splits a word wider than `width` at character boundaries.
std::vector<std::string> split_word(const std::string& word, float width)
{
  std::vector<std::string> pieces;
  std::string piece;
  size_t i = 0;
  while (i < word.size()) {
    size_t next = i + 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut never lands inside one.
    while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xc0) == 0x80)
      next++;
    std::string candidate = piece + word.substr(i, next - i);
    // A piece takes its first character even if that alone is too wide, so the loop gets on at any
    // width.
    if (!piece.empty() && be_plain_font->StringWidth(candidate.c_str()) > width) {
      pieces.push_back(piece);
      piece = word.substr(i, next - i);
    } else {
      piece = candidate;
    }
    i = next;
  }
  if (!piece.empty())
    pieces.push_back(piece);
  return pieces;
}

// The paragraph cut where a line may begin, each piece with the blanks after it.
std::vector<std::string> pieces_between_breaks(const std::string& paragraph)
{
  std::vector<int32> breaks;
  if (sLineBreaks != nullptr) {
    sLineBreaks(paragraph, &breaks);
  } else {
    for (size_t space = paragraph.find(' '); space != std::string::npos;
         space = paragraph.find(' ', space + 1))
      breaks.push_back(static_cast<int32>(space + 1));
  }
  // The end counts as a break, so the tail becomes a piece: "ab cd" has breaks 3 and 5 and gives
  // "ab " and "cd". If the finder reports the end as well, the repeat yields nothing, because a
  // piece needs to > from.
  breaks.push_back(static_cast<int32>(paragraph.size()));
  std::vector<std::string> pieces;
  size_t from = 0;
  for (int32 at : breaks) {
    // Offsets past the end are cut back to it, and from never moves backwards, so no text is given
    // out twice.
    const size_t to = std::min(static_cast<size_t>(at), paragraph.size());
    if (to > from)
      pieces.push_back(paragraph.substr(from, to - from));
    from = std::max(from, to);
  }
  return pieces;
}

// Breaks the text at its line breaks and wherever a line would pass `width`.
std::vector<std::string> wrap(const std::string& text, float width)
{
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets an empty text through once, so the result has at least one line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    for (const std::string& word : pieces_between_breaks(paragraph)) {
      std::string candidate = line + word;
      if (be_plain_font->StringWidth(candidate.c_str()) <= width) {
        line = candidate;
        continue;
      }
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      // A word that fits a line of its own comes back whole. Of a longer one, the last piece stays
      // open so that the next words can follow it.
      std::vector<std::string> pieces = split_word(word, width);
      for (size_t i = 0; i + 1 < pieces.size(); i++)
        lines.push_back(pieces[i]);
      if (!pieces.empty())
        line = pieces.back();
    }
    lines.push_back(line);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // A closing line break leaves no empty line at the bottom.
  while (lines.size() > 1 && lines.back().empty())
    lines.pop_back();
  return lines;
}

} // namespace

void set_alert_observer(alert_observer observer)
{
  sObserver = observer;
}

void set_alert_answer_observer(alert_answer_observer observer)
{
  sAnswerObserver = observer;
}

void set_alert_line_breaks(alert_line_breaks finder)
{
  sLineBreaks = finder;
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type)
{
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, button_spacing, alert_type type)
    : BWindow(BRect(0, 0, kWidth, 100), title, B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE),
      fText(text != nullptr ? text : ""), fAlertType(type), fWidthMode(width)
{
  // The first null ends the list: a button2 after a null button1 is dropped.
  for (const char* label : {button0, button1, button2}) {
    if (label == nullptr)
      break;
    fButtons.emplace_back(label);
  }
  // At least one button exists from here on, so DefaultIndex() is never -1 and ButtonFrame(0) is a
  // real frame.
  if (fButtons.empty())
    fButtons.emplace_back("OK");
  // Kept as long as fButtons, since both are read with the same index; 0 stands for no shortcut.
  fShortcuts.assign(fButtons.size(), 0);
  fFocused = DefaultIndex();
  // The view has to exist before Layout(), which passes the wrapped lines to it.
  fView = new AlertView(Bounds(), this);
  AddChild(fView);
  Layout();
}

BAlert::~BAlert() = default;

void BAlert::Layout()
{
  std::vector<float> widths;
  float widest = 0;
  for (const std::string& label : fButtons) {
    float width = be_plain_font->StringWidth(label.c_str()) + 20;
    widest = std::max(widest, width);
    widths.push_back(width);
  }
  // Labels 30 and 90 pixels wide give 50 and 110 with the padding. As usual they become 75 and
  // 110, from the widest 110 and 110; another mode leaves them alone.
  for (float& width : widths) {
    if (fWidthMode == B_WIDTH_FROM_WIDEST)
      width = widest;
    else if (fWidthMode == B_WIDTH_AS_USUAL)
      width = std::max(width, 75.0f);
  }

  font_height height;
  be_plain_font->GetHeight(&height);
  float lineHeight = std::ceil(height.ascent + height.descent + height.leading);
  float textLeft = fAlertType == B_EMPTY_ALERT ? kMargin : kTextLeft;
  std::vector<std::string> lines = wrap(fText, kWidth - textLeft - kMargin);
  // Three lines of 15 pixels end at 12 + 45 = 57, the buttons start at 69 and the window is 69 +
  // 24 + 12 = 105 high.
  float textBottom = kMargin + lines.size() * lineHeight;
  float buttonTop = textBottom + kMargin;
  float windowHeight = buttonTop + kButtonHeight + kMargin;

  fButtonFrames.clear();
  float right = kWidth - kMargin;
  // Works from the right edge leftwards and inserts at the front, so frames keep the order of the
  // labels. Two buttons of 75 get 233 to 308 and then 148 to 223.
  for (size_t i = widths.size(); i-- > 0;) {
    fButtonFrames.insert(fButtonFrames.begin(),
                         BRect(right - widths[i], buttonTop, right, buttonTop + kButtonHeight));
    right -= widths[i] + kButtonGap;
  }
  ResizeTo(kWidth, windowHeight);
  // Centered across, with a third of the spare height above; floor keeps the window on whole
  // pixels.
  BRect screen = main_screen_frame();
  MoveTo(BPoint(std::floor(screen.left + (screen.Width() - kWidth) / 2),
                std::floor(screen.top + (screen.Height() - windowHeight) / 3)));
  // Copied before the move below empties the local list; Lines() reads this copy.
  fLines = lines;
  fView->SetLines(std::move(lines), textLeft, lineHeight);
}

int32 BAlert::Go()
{
  AppBackend* backend = app_backend();
  // Without a backend there is nothing to show or wait for, but the alert is used up all the same.
  if (backend == nullptr) {
    Lock();
    Quit();
    return -1;
  }
  // The window the alert opens over is active again once it is answered.
  BMessenger opener = ActiveWindow();
  Show();
  // Runs before the wait starts, so an observer can already answer through _Choose().
  if (sObserver != nullptr)
    sObserver(this);
  // The caller's loopers wait, half-way, until the choice is made (Looper.h).
  std::vector<uint64> suspended = BLooper::_SuspendHeldLoopers();
  backend->RunUntil([this] { return fChoice >= 0; });
  BLooper::_ResumeLoopers(suspended);
  // Saved in a local because the object does not outlive Quit(); the answer observer still gets a
  // live alert.
  int32 choice = fChoice;
  if (sAnswerObserver != nullptr)
    sAnswerObserver(this, choice);
  Lock();
  Quit();
  BLooper* looper = nullptr;
  opener.Target(&looper);
  // The cast turns down a null looper and one that is no window, and a failed Lock() skips the
  // activation.
  if (auto* window = dynamic_cast<BWindow*>(looper); window != nullptr && window->Lock()) {
    window->Activate();
    window->Unlock();
  }
  return choice;
}

BMessenger BAlert::ActiveWindow()
{
  // An empty messenger results when there is no application or no other window is active.
  for (int32 i = 0; be_app != nullptr && i < be_app->CountWindows(); i++) {
    BWindow* window = be_app->WindowAt(i);
    if (window != this && window->IsActive())
      return BMessenger(nullptr, window);
  }
  return BMessenger();
}

void BAlert::SetShortcut(int32 index, char key)
{
  if (index >= 0 && index < CountButtons())
    fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
  return index >= 0 && index < CountButtons() ? fShortcuts[index] : 0;
}

void BAlert::SetText(const char* text)
{
  fText = text != nullptr ? text : "";
  // The number of lines may change, so the buttons move and the window is sized and placed again.
  Layout();
}

const char* BAlert::ButtonLabel(int32 index) const
{
  return index >= 0 && index < CountButtons() ? fButtons[index].c_str() : nullptr;
}

BRect BAlert::ButtonFrame(int32 index) const
{
  return index >= 0 && index < CountButtons() ? fButtonFrames[index] : BRect();
}

namespace {

// Posted by _Choose() to the alert itself, and acted on in MessageReceived().
constexpr uint32 kCloseNote = 'alcn';

} // namespace

status_t BAlert::Go(BInvoker* invoker)
{
  // Taken over before the backend check, so the invoker is released with the alert on failure too.
  fInvoker.reset(invoker);
  if (app_backend() == nullptr) {
    Lock();
    Quit();
    return B_NO_INIT;
  }
  // Set before Show(): without it _Choose() would record a choice but post nothing to close the
  // alert.
  fWithoutWaiting = true;
  // A note does not take the keys from the text the user is writing.
  SetFlags(Flags() | B_AVOID_FOCUS);
  Show();
  if (sObserver != nullptr)
    sObserver(this);
  return B_OK;
}

void BAlert::MessageReceived(BMessage* message)
{
  if (message->what != kCloseNote) {
    BWindow::MessageReceived(message);
    return;
  }
  if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
    // "which" goes into a copy, so the invoker's own message stays as its maker left it.
    BMessage told(*fInvoker->Message());
    told.AddInt32("which", fChoice);
    fInvoker->Invoke(&told);
  }
  Quit();
}

void BAlert::_Choose(int32 index)
{
  // The first valid choice stands. An index of -1 is ignored, so callers may pass the result of a
  // lookup unchecked.
  if (index >= 0 && index < CountButtons() && fChoice < 0) {
    fChoice = index;
    // Posting puts the closing off until the view's handler, which called in here, has returned.
    if (fWithoutWaiting)
      PostMessage(kCloseNote);
  }
}

int32 BAlert::_KeyChoice(char key) const
{
  // If two buttons share a key, the lower index wins.
  for (int32 i = 0; i < CountButtons(); i++) {
    if (fShortcuts[i] != 0 && fShortcuts[i] == key)
      return i;
  }
  return -1;
}

int32 BAlert::CancelIndex() const
{
  return _KeyChoice(B_ESCAPE);
}

void BAlert::_Focus(int32 index)
{
  // The current button is turned down too, so a single button's ring causes no redraw or event.
  if (index < 0 || index >= CountButtons() || index == fFocused)
    return;
  fFocused = index;
  fView->ButtonFocusMoved();
}
