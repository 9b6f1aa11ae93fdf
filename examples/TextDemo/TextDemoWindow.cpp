/*
 * Builds a menu bar and a scrolled text view, fills the view with sample text, and turns menu
 * choices into calls on it. The clipboard items and Select All go straight to the text view, and
 * Quit goes to the application. The other items have no target of their own, so they reach the
 * window's MessageReceived, which handles undo and wrapping itself and passes the style codes to
 * ApplyStyle. The wrap item's mark is the state that decides whether the text wraps.
 */
#include "TextDemoWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <Font.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include <cstring>
#include <string>

#include "DemoTextView.h"

namespace {

// These codes serve both as message constants and as the argument of ApplyStyle, so a new style
// needs a case in both switches.
enum : uint32 {
  kUndo = 'undo',
  kPlain = 'plai',
  kBold = 'bold',
  kLarge = 'larg',
  kRed = 'red ',
  kBlue = 'blue',
  kWrap = 'wrap',
};

// A few days of a diary, styled, with a line too long for the window and Japanese.
void FillSample(DemoTextView* text)
{
  const char* sample = "**Mon 21 Dec**\n"
                       "Snow in the morning; walked to the river and back.\n"
                       "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE9\x9B\xAA\xE3\x81\x8C"
                       "\xE9\x99\x8D\xE3\x81\xA3\xE3\x81\x9F\xE3\x80\x82\n"
                       "**Tue 22 Dec**\n"
                       "A very long line that goes on past the edge of the window when word "
                       "wrap is off, so that the horizontal bar has something to scroll.\n"
                       "\tIndented with a tab; Enter keeps the indent.\n";
  text->SetText(sample);
  BFont bold(be_bold_font);
  rgb_color red = {200, 0, 0, 255};
  // The day header lines in bold red.
  for (const char* line = sample; *line != '\0';) {
    // The loop relies on each line of the sample ending in a line feed: without one, strchr would
    // return null and the next step would compute from it.
    const char* end = std::strchr(line, '\n');
    if (std::strncmp(line, "**", 2) == 0)
      text->SetFontAndColor(static_cast<int32>(line - sample), static_cast<int32>(end - sample),
                            &bold, B_FONT_ALL, &red);
    line = end + 1;
  }
  text->Select(0, 0);
  text->modified = false;
}

} // namespace

TextDemoWindow::TextDemoWindow(BRect frame) : BWindow(frame, "Text Demo", B_TITLED_WINDOW, 0)
{
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
  AddChild(bar);
  // The bar is added before its frame is read, because the text area starts one pixel below its
  // bottom edge.
  const float top = bar->Frame().bottom + 1;

  BRect bounds = Bounds();
  // BScrollView places its bars outside the target's frame, so their width and height are taken
  // off here.
  BRect textFrame(0, top, bounds.right - B_V_SCROLL_BAR_WIDTH - 2,
                  bounds.bottom - B_H_SCROLL_BAR_HEIGHT - 2);
  textFrame.OffsetBy(1, 1);
  fText = new DemoTextView(textFrame);
  fText->SetStylable(true);
  fText->SetAutoindent(true);
  AddChild(new BScrollView("scroll", fText, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true));

  auto* file = new BMenu("File");
  auto* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
  quit->SetTarget(be_app);
  file->AddItem(quit);
  bar->AddItem(file);

  auto* edit = new BMenu("Edit");
  edit->AddItem(new BMenuItem("Undo", new BMessage(kUndo), 'Z'));
  edit->AddSeparatorItem();
  const struct {
    const char* label;
    uint32 what;
    char shortcut;
  } editing[] = {{"Cut", B_CUT, 'X'},
                 {"Copy", B_COPY, 'C'},
                 {"Paste", B_PASTE, 'V'},
                 {"Select All", B_SELECT_ALL, 'A'}};
  for (const auto& item : editing) {
    auto* menuItem = new BMenuItem(item.label, new BMessage(item.what), item.shortcut);
    // An explicit target makes the view get the standard editing messages directly; the window has
    // no cases for them.
    menuItem->SetTarget(fText);
    edit->AddItem(menuItem);
  }
  bar->AddItem(edit);

  auto* style = new BMenu("Style");
  style->AddItem(new BMenuItem("Plain", new BMessage(kPlain), 'P'));
  style->AddItem(new BMenuItem("Bold", new BMessage(kBold), 'B'));
  style->AddItem(new BMenuItem("Large", new BMessage(kLarge), 'L'));
  style->AddItem(new BMenuItem("Red", new BMessage(kRed), 'R'));
  style->AddItem(new BMenuItem("Blue", new BMessage(kBlue), 'U'));
  bar->AddItem(style);

  auto* view = new BMenu("View");
  fWrapItem = new BMenuItem("Word Wrap", new BMessage(kWrap), 'W');
  fWrapItem->SetMarked(true);
  view->AddItem(fWrapItem);
  bar->AddItem(view);

  FillSample(fText);
  fText->MakeFocus(true);
}

bool TextDemoWindow::QuitRequested()
{
  // Closing the only window ends the application too, so the quit request is passed on.
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

void TextDemoWindow::ApplyStyle(uint32 what)
{
  BFont font(be_plain_font);
  rgb_color black = {0, 0, 0, 255};
  switch (what) {
  case kPlain:
    fText->SetFontAndColor(&font, B_FONT_ALL, &black);
    break;
  case kBold:
    font = *be_bold_font;
    // The mask limits the change to family and style, so the selected text keeps its size, and
    // with no colour given it keeps its colour.
    fText->SetFontAndColor(&font, B_FONT_FAMILY_AND_STYLE);
    break;
  case kLarge:
    font.SetSize(24);
    fText->SetFontAndColor(&font, B_FONT_SIZE);
    break;
  case kRed:
  case kBlue: {
    rgb_color color = what == kRed ? rgb_color{200, 0, 0, 255} : rgb_color{0, 0, 200, 255};
    // A null font with mode 0 changes the colour alone.
    fText->SetFontAndColor(nullptr, 0, &color);
    break;
  }
  }
}

void TextDemoWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kUndo:
    fText->Undo();
    break;
  case kPlain:
  case kBold:
  case kLarge:
  case kRed:
  case kBlue:
    ApplyStyle(message->what);
    break;
  case kWrap:
    // The mark is flipped first and then read back, so the menu and the view agree.
    fWrapItem->SetMarked(!fWrapItem->IsMarked());
    fText->SetWrapping(fWrapItem->IsMarked());
    break;
  default:
    BWindow::MessageReceived(message);
  }
}
