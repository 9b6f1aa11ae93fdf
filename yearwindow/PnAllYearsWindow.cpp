/*
 * Runs a search over the year files and lists what it finds. StartSearch hands the field's pattern
 * to fSearch along with a generation number, and results come back as messages to this window:
 * TakeMatches adds each batch, and the done message brings the total and the skipped files. A row
 * of fList and the entry of fMatches at the same index are the same match, which is how OpenMatch
 * turns a row into a message for the week window. Closing hides the window, so its results are
 * kept.
 */
#include "yearwindow/PnAllYearsWindow.h"

#include <AppDefs.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <Translation.h>
#include <View.h>

#include "text/PnTextView.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/MatchListView.h"

namespace {

constexpr uint32 kTopLeft = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

// Builds the row's text and sets markStart to where the match begins in it. For year 2021 and
// header "Dec 26 Sun" the prefix takes 4 + 1 + 10 + 3 = 18 bytes, so a match at 4 in its line is
// marked at 22.
std::string ListLine(const YearMatch& match, int32* markStart)
{
  std::string prefix = std::to_string(match.year) + " " + match.header + "   ";
  *markStart = static_cast<int32>(prefix.size()) + match.lineMatchStart;
  // A tab would push the mark out of sight; a space holds its place.
  std::string line = match.line;
  for (char& c : line) {
    if (c == '\t')
      c = ' ';
  }
  return prefix + line;
}

} // namespace

PnAllYearsWindow::PnAllYearsWindow(BRect frame, const BMessenger& weekWindow,
                                   const std::string& dataFolder, bool japanese)
    : BWindow(frame, Translated("Find in All Years"), B_TITLED_WINDOW, B_NOT_ZOOMABLE),
      fWeekWindow(weekWindow), fDataFolder(dataFolder), fJapanese(japanese)
{
  const BRect bounds = Bounds();
  const float w = bounds.Width();
  const float h = bounds.Height();
  auto* back = new BView(bounds, "allyears", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  back->SetViewColor(240, 240, 240);
  AddChild(back);

  auto* label = new BStringView(BRect(10, 14, 60, 34), "stringview", Translated("Find"), kTopLeft,
                                B_WILL_DRAW);
  label->SetFont(be_bold_font, B_FONT_ALL);
  back->AddChild(label);
  auto* box = new BBox(BRect(64, 10, w - 95, 45), "bbox", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                       B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
  const BRect entry(1, 1, box->Bounds().Width() - 2, 33);
  fField = new PnTextView(entry, "allyearsview", entry, B_FOLLOW_ALL_SIDES,
                          B_WILL_DRAW | B_NAVIGABLE, 0);
  // One line: Tab goes on to the next control; a listener hears the label beside it.
  fField->SetTabChangesFocus(true);
  fField->SetAccessibleLabel(Translated("Find"));
  box->AddChild(fField);
  back->AddChild(box);
  auto* search =
      new BButton(BRect(w - 85, 15, w - 10, 40), "searchbutton", TranslatedIn("button", "Find"),
                  new BMessage(kMsgSearchButton), B_FOLLOW_RIGHT | B_FOLLOW_TOP, kControlFlags);
  search->SetFont(be_bold_font, B_FONT_ALL);
  back->AddChild(search);
  search->MakeDefault(true);

  fIgnoreCase = new BCheckBox(BRect(10, 52, 180, 76), "ignorecase", Translated("Ignore Case ( I )"),
                              new BMessage('igcs'), kTopLeft, kControlFlags);
  fIgnoreCase->SetFont(be_bold_font, B_FONT_ALL);
  fIgnoreCase->SetValue(1);
  back->AddChild(fIgnoreCase);
  fCount = new BStringView(BRect(190, 54, w - 10, 74), "matchcount", "",
                           B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
  // The count is a status: what a search found is announced when the search ends.
  fCount->SetAccessibleRole(B_ACCESSIBLE_STATUS);
  back->AddChild(fCount);

  // The scroll view is built around its target, so the list's frame leaves room for both scroll
  // bars at the right and the bottom.
  const BRect listFrame(12, 86, w - 12 - B_V_SCROLL_BAR_WIDTH, h - 12 - B_H_SCROLL_BAR_HEIGHT);
  fList = new MatchListView(listFrame, "matchlist", kMsgOpenMatch);
  fList->SetAccessibleLabel(Translated("Matches"));
  back->AddChild(new BScrollView("scrlmatches", fList, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true,
                                 B_FANCY_BORDER));

  AddShortcut('W', 0, new BMessage(kMsgCloseWindow));
  AddShortcut('I', 0, new BMessage(kMsgToggleIgnoreCase));
  fField->MakeFocus(true);
}

PnAllYearsWindow::~PnAllYearsWindow()
{
  // Stopped here, while the window's members still exist; they are destroyed after this body.
  fSearch.Stop();
}

bool PnAllYearsWindow::QuitRequested()
{
  // The close box asks the window itself and hides it, as W does; the application's
  // quit asks it directly.
  if (CurrentMessage() != nullptr && CurrentMessage()->what == B_QUIT_REQUESTED) {
    // Returning false keeps the looper from deleting the window, and the posted message then hides
    // it.
    PostMessage(kMsgCloseWindow);
    return false;
  }
  fSearch.Stop();
  return true;
}

// The order of the tests matters: fTotal is set only when a search ends, so a running search
// counts the rows it has so far. Generation 0 means no search was started yet, which shows nothing
// instead of "No matches".
std::string PnAllYearsWindow::CountText() const
{
  if (fSearching)
    return FormattedText(Translated("Searching... %zu"), fMatches.size());
  if (fMatches.empty())
    return fGeneration == 0 ? "" : Translated("No matches") + SkippedText();
  std::string text =
      fTotal == 1 ? std::string(Translated("1 match"))
                  : FormattedText(Translated("%lld matches"), static_cast<long long>(fTotal));
  // The total may exceed the rows: with 9000 found and 5000 kept, the text names both numbers.
  if (fTotal > static_cast<int64>(fMatches.size()))
    text += FormattedText(Translated(" (the first %zu listed)"), fMatches.size());
  return text + SkippedText();
}

std::string PnAllYearsWindow::SkippedText() const
{
  if (fSkipped.empty())
    return "";
  std::string names;
  for (const std::string& name : fSkipped)
    names += (names.empty() ? "" : ", ") + name;
  return FormattedText(Translated("; not searched, too large: %s"), names.c_str());
}

void PnAllYearsWindow::ShowCount()
{
  const std::string text = CountText();
  fCount->SetText(text.c_str());
  // A listener hears the count once the search is over, not every step of it.
  fCount->SetAccessibleLabel(fSearching ? Translated("Searching...") : text.c_str());
}

void PnAllYearsWindow::StartSearch()
{
  const std::string pattern(fField->Text(), static_cast<size_t>(fField->TextLength()));
  fSearch.Stop();
  // Messages of the search before may still wait in this window's queue. They carry the old
  // number, so after the step from 3 to 4 a batch marked 3 is dropped instead of landing in the
  // cleared list.
  fGeneration++;
  fMatches.clear();
  fTotal = 0;
  fList->Clear();
  // An empty field starts no search: the list stays cleared and the count is shown at once.
  fSearching = !pattern.empty();
  if (fSearching) {
    fSearch.Start(fDataFolder, fJapanese, pattern, fIgnoreCase->Value() != 0, BMessenger(this),
                  fGeneration);
  }
  ShowCount();
}

void PnAllYearsWindow::TakeMatches(BMessage* message)
{
  int32 generation = 0;
  // A batch without a generation, or with that of an earlier search, is ignored whole.
  if (message->FindInt32("generation", &generation) != B_OK || generation != fGeneration)
    return;
  YearMatch match;
  for (int32 i = 0; AllYearsSearch::MatchAt(*message, i, &match); i++) {
    int32 markStart = 0;
    const std::string line = ListLine(match, &markStart);
    // The row and its match are added in the same step and order, since OpenMatch uses the row's
    // index to look into fMatches.
    fList->AddLine(line, markStart, match.lineMatchLength);
    fMatches.push_back(match);
  }
  // The first match is selected only while nothing is, so later batches leave the user's choice
  // and scroll position alone.
  if (fList->CurrentSelection() < 0 && fList->CountItems() > 0)
    fList->SelectItem(0);
  ShowCount();
}

void PnAllYearsWindow::OpenMatch(int32 index)
{
  // The index arrives in a message, so it is checked against the matches held now; -1 and anything
  // past the end open nothing.
  if (index < 0 || index >= static_cast<int32>(fMatches.size()))
    return;
  const YearMatch& match = fMatches[static_cast<size_t>(index)];
  BMessage show(kMsgShowMatch);
  show.AddInt32("fileYear", match.fileYear);
  show.AddInt32("year", match.year);
  show.AddInt32("month", match.month);
  show.AddInt32("day", match.day);
  show.AddInt32("offset", match.dayOffset);
  show.AddInt32("length", match.length);
  // The week window gets copies of the match's numbers, so a later search may clear fMatches
  // without affecting it.
  fWeekWindow.SendMessage(&show);
}

void PnAllYearsWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kMsgSearchButton:
    // Enter presses the default button: in the list it opens the chosen match.
    if (CurrentFocus() == fList)
      fList->OpenSelection();
    else
      StartSearch();
    break;
  case kMsgOpenMatch: {
    int32 index = -1;
    message->FindInt32("index", &index);
    OpenMatch(index);
    break;
  }
  case kMsgMatchesFound:
    TakeMatches(message);
    break;
  case kMsgSearchDone: {
    int32 generation = 0;
    // The end of an earlier search must not mark the running one as finished, so its generation is
    // checked as in TakeMatches.
    if (message->FindInt32("generation", &generation) == B_OK && generation == fGeneration) {
      fSearching = false;
      fTotal = static_cast<int64>(fMatches.size());
      message->FindInt64("count", &fTotal);
      fSkipped.clear();
      const char* name = nullptr;
      for (int32 i = 0; message->FindString("skipped", i, &name) == B_OK; i++)
        fSkipped.emplace_back(name);
      ShowCount();
    }
    break;
  }
  case kMsgCloseWindow:
  case B_CANCEL:
    // Hide calls are counted by the window: a second one while hidden would need two Show calls to
    // bring it back.
    if (!IsHidden())
      Hide();
    break;
  case kMsgToggleIgnoreCase:
    // SetValue changes the box without sending its message; a search already running or finished
    // is left as it is.
    fIgnoreCase->SetValue(fIgnoreCase->Value() == 0 ? 1 : 0);
    break;
  // A click on the check box needs no action, because StartSearch reads the box's value when the
  // next search begins.
  case 'igcs':
    break;
  default:
    BWindow::MessageReceived(message);
  }
}
