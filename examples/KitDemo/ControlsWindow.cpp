/*
 * Builds a window of menus, tab pages and controls whose messages come back to MessageReceived,
 * which writes what was used into the status line. The constructor makes the menu bar, then the
 * empty pages, and fills the pages once they hang in the window. Message codes are shared by
 * groups of items, so Report tells senders apart by the source pointer and index in the message,
 * not by the code. Apart from the toggled marks, choosing something changes nothing but the status
 * text.
 */
#include "ControlsWindow.h"

#include <memory>
#include <string>

#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Picture.h>
#include <PictureButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TabView.h>
#include <TextView.h>

namespace {

// The code decides how MessageReceived treats the source: kToggle must be sent by menu items only,
// because its handler casts the source to BMenuItem.
enum : uint32 {
  kMenuChoice = 'mchs',
  kSize = 'size',
  kColor = 'colr',
  kStyle = 'styl',
  kToggle = 'tggl',
  kButton = 'bttn',
  kDefault = 'okbn',
  kCheck = 'chck',
  kArrow = 'arrw',
  kTab = 'tbwd',
};

// Lines to scroll through: a tall view that draws numbered rows.
class RowsView : public BView {
public:
  RowsView(BRect frame) : BView(frame, "rows", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}
  void Draw(BRect) override
  {
    SetHighColor(make_color(40, 40, 40));
    for (int32 row = 0; row < 60; row++) {
      const std::string text =
          "Row " + std::to_string(row + 1) + " of 60, scrolled with the bar or the wheel";
      // The first baseline is at 14 and the last at 14 + 59 * 16 = 958, just inside the 960 pixels
      // that BuildOthers lets the bar scroll through. A change to the row count or height has to
      // be made there too.
      DrawString(text.c_str(), BPoint(4, 14 + row * 16.0f));
    }
  }
};

BPicture* Arrow(BView* view, bool right, rgb_color color)
{
  // The view lends its drawing state for the recording and must be attached to a window.
  // EndPicture gives back the picture handed in here, and the caller owns it.
  view->BeginPicture(new BPicture());
  view->SetHighColor(color);
  if (right)
    view->FillTriangle(BPoint(20, 8), BPoint(0, 0), BPoint(0, 16), B_SOLID_HIGH);
  else
    view->FillTriangle(BPoint(0, 8), BPoint(20, 0), BPoint(20, 16), B_SOLID_HIGH);
  return view->EndPicture();
}

BMenu* RadioMenu(const char* name, std::initializer_list<const char*> labels, uint32 what,
                 int32 marked)
{
  auto* menu = new BMenu(name);
  for (const char* label : labels)
    menu->AddItem(new BMenuItem(label, new BMessage(what)));
  // Radio mode comes before the mark, so that marking an item clears the others of the same menu.
  menu->SetRadioMode(true);
  // ItemAt returns null for an index outside the menu, and then nothing is marked.
  if (BMenuItem* item = menu->ItemAt(marked))
    item->SetMarked(true);
  return menu;
}

} // namespace

ControlsWindow::ControlsWindow(BRect frame)
    : BWindow(frame, "Menus and controls", B_TITLED_WINDOW, 0)
{
  BuildMenus();
  BRect bounds = Bounds();
  // The top 20 pixels are left to the menu bar.
  bounds.top = 20;
  auto* background = new BView(bounds, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  background->SetViewColor(make_color(216, 216, 216));
  AddChild(background);

  BRect tabFrame = background->Bounds().InsetByCopy(8, 8);
  // With the inset of 8 the tabs end 36 pixels above the bottom edge; the status line takes the
  // last 22.
  tabFrame.bottom -= 28;
  auto* tabs = new BTabView(tabFrame, "tabs");
  tabs->SetViewColor(make_color(216, 216, 216));
  BRect page = tabs->Bounds().InsetByCopy(5, 5);
  page.bottom -= tabs->TabHeight();
  auto* controls = new BView(page, "Controls", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  controls->SetViewColor(make_color(216, 216, 216));
  auto* others = new BView(page, "Scrolling", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  others->SetViewColor(make_color(216, 216, 216));
  auto* text = new BView(page, "Text", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  text->SetViewColor(make_color(216, 216, 216));
  tabs->AddTab(controls);
  tabs->AddTab(others);
  tabs->AddTab(text);
  background->AddChild(tabs);
  // The pages are filled only after the tabs have been added to the window, because BuildControls
  // records pictures in its page.
  BuildControls(controls);
  BuildOthers(others);
  BuildText(text);

  BRect statusFrame = background->Bounds();
  statusFrame.top = statusFrame.bottom - 22;
  statusFrame.left += 10;
  // fStatus is null until here, so none of the building functions may call Report.
  fStatus = new BStringView(statusFrame, "status", "Click, type Tab and Space, or use the menus.",
                            B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
  background->AddChild(fStatus);
}

void ControlsWindow::BuildMenus()
{
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                           B_ITEMS_IN_ROW, true);
  auto* file = new BMenu("File");
  auto* about = new BMenuItem("About...", new BMessage(B_ABOUT_REQUESTED));
  about->SetTarget(this);
  file->AddItem(about);
  file->AddSeparatorItem();
  auto* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
  // Sent to the application, not to this window, so Quit ends the program instead of closing one
  // window.
  quit->SetTarget(be_app);
  file->AddItem(quit);

  auto* edit = new BMenu("Edit");
  auto* editable = new BMenuItem("Make Editable", new BMessage(kMenuChoice), 'M');
  editable->SetMarked(true);
  edit->AddItem(editable);
  edit->AddSeparatorItem();
  edit->AddItem(new BMenuItem("Undo", new BMessage(kMenuChoice), 'Z'));
  auto* disabled = new BMenuItem("Redo (disabled)", new BMessage(kMenuChoice));
  disabled->SetEnabled(false);
  edit->AddItem(disabled);

  auto* font = new BMenu("Font");
  font->AddItem(RadioMenu("Size", {"9", "10", "12", "14", "18", "24"}, kSize, 2));
  font->AddItem(RadioMenu("Color", {"Black", "Red", "Green", "Blue"}, kColor, 0));
  font->AddSeparatorItem();
  // At most 12 families get a submenu, which keeps the menu short on a system with many fonts.
  for (int32 i = 0; i < count_font_families() && i < 12; i++) {
    font_family family;
    // A family whose name cannot be read is skipped, so i and the position in the menu can drift
    // apart.
    if (get_font_family(i, &family) != B_OK)
      continue;
    auto* styles = new BMenu(family);
    for (int32 j = 0; j < count_font_styles(family); j++) {
      font_style style;
      if (get_font_style(family, j, &style) == B_OK)
        styles->AddItem(new BMenuItem(style, new BMessage(kStyle)));
    }
    styles->SetRadioMode(true);
    font->AddItem(styles);
    // As the diary marks the family and style of its settings: here the first ones.
    if (i == 0 && styles->CountItems() > 0) {
      styles->ItemAt(0)->SetMarked(true);
      // The submenu just added is the last item, whatever its index. Size, Color and the separator
      // take 0 to 2, so the first family is at 3.
      font->ItemAt(font->CountItems() - 1)->SetMarked(true);
    }
  }

  auto* option = new BMenu("Option");
  auto* wrap = new BMenuItem("Word Wrap", new BMessage(kToggle), 'D');
  wrap->SetMarked(true);
  option->AddItem(wrap);
  // This menu is not in radio mode: its two marks are independent and are flipped by the kToggle
  // handler.
  option->AddItem(new BMenuItem("Auto Indent", new BMessage(kToggle), 'I'));

  bar->AddItem(file);
  bar->AddItem(edit);
  bar->AddItem(font);
  bar->AddItem(option);
  AddChild(bar);
}

void ControlsWindow::BuildControls(BView* page)
{
  page->AddChild(new BStringView(BRect(10, 8, 300, 26), "caption", "Buttons and check boxes"));
  auto* find = new BButton(BRect(10, 34, 90, 59), "okbutton", "Find", new BMessage(kDefault));
  // The default button also answers to Enter.
  find->MakeDefault(true);
  page->AddChild(find);
  page->AddChild(
      new BButton(BRect(100, 34, 180, 59), "nextbutton", "Find Next", new BMessage(kButton)));
  auto* off = new BButton(BRect(190, 34, 270, 59), "disabled", "Disabled", new BMessage(kButton));
  off->SetEnabled(false);
  page->AddChild(off);

  page->AddChild(new BCheckBox(BRect(10, 70, 200, 95), "ignorecase", "Ignore Case ( I )",
                               new BMessage(kCheck)));
  auto* ticked = new BCheckBox(BRect(10, 98, 200, 123), "wrap", "Word Wrap", new BMessage(kCheck));
  ticked->SetValue(B_CONTROL_ON);
  page->AddChild(ticked);

  auto* box = new BBox(BRect(220, 70, 400, 125), "bbox");
  box->SetLabel("Arrows");
  page->AddChild(box);
  // The four pictures belong to this function and are freed when it returns, after both buttons
  // have been built from them.
  std::unique_ptr<BPicture> leftDark(Arrow(page, false, make_color(192, 0, 0)));
  std::unique_ptr<BPicture> leftBright(Arrow(page, false, make_color(255, 0, 0)));
  std::unique_ptr<BPicture> rightDark(Arrow(page, true, make_color(192, 0, 0)));
  std::unique_ptr<BPicture> rightBright(Arrow(page, true, make_color(255, 0, 0)));
  // The first picture is shown while the button is up and the second while it is pressed, so an
  // arrow lights up under the mouse.
  auto* previous = new BPictureButton(BRect(20, 25, 40, 41), "prevWeekButton", leftDark.get(),
                                      leftBright.get(), new BMessage(kArrow));
  previous->SetAccessibleLabel("Previous");
  box->AddChild(previous);
  auto* next = new BPictureButton(BRect(60, 25, 80, 41), "nextWeekButton", rightDark.get(),
                                  rightBright.get(), new BMessage(kArrow));
  next->SetAccessibleLabel("Next");
  box->AddChild(next);

  auto* tabMenu = new BMenu("");
  // Gives 15 widths: 7, 14, 21 and so on up to 105.
  for (int32 width = 7; width <= 105; width += 7)
    tabMenu->AddItem(new BMenuItem(std::to_string(width).c_str(), new BMessage(kTab)));
  tabMenu->SetRadioMode(true);
  // Index 3 is the width 28, as (3 + 1) * 7. The loop above must make at least four items, since
  // the result of ItemAt is used unchecked.
  tabMenu->ItemAt(3)->SetMarked(true);
  page->AddChild(new BMenuField(BRect(10, 135, 160, 185), "tabfield", "Tab Width", tabMenu));
}

void ControlsWindow::BuildOthers(BView* page)
{
  BRect frame = page->Bounds().InsetByCopy(12, 12);
  // The scroll view wraps itself around its target and puts the bars outside it, so the target is
  // made smaller by their size to keep the whole within the page.
  frame.right -= B_V_SCROLL_BAR_WIDTH;
  frame.bottom -= B_H_SCROLL_BAR_HEIGHT;
  auto* rows = new RowsView(frame);
  auto* scroll = new BScrollView("scroller", rows, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true,
                                 B_FANCY_BORDER);
  // The range is the height of the rows less what is visible: with a frame 260 high it ends at 960
  // - 260 = 700, where the last row sits at the bottom.
  scroll->ScrollBar(B_VERTICAL)->SetRange(0, 60 * 16 - frame.Height());
  // A small step is one row. A large step is a frame less one row, so one row stays in sight as a
  // guide.
  scroll->ScrollBar(B_VERTICAL)->SetSteps(16, frame.Height() - 16);
  scroll->ScrollBar(B_HORIZONTAL)->SetRange(0, 200);
  page->AddChild(scroll);
}

void ControlsWindow::BuildText(BView* page)
{
  // A text view in a scroll view with a vertical bar, as the diary's day panes are.
  BRect frame = page->Bounds().InsetByCopy(12, 12);
  frame.right -= B_V_SCROLL_BAR_WIDTH;
  // The text rectangle is in the text view's own coordinates, so it is moved to 0, 0 before a
  // margin of 2 pixels is taken off each side.
  BRect textRect = frame.OffsetToCopy(0, 0);
  textRect.InsetBy(2, 2);
  auto* view = new BTextView(frame, "textsun", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  std::string lines;
  for (int32 line = 1; line <= 40; line++)
    lines += "Line " + std::to_string(line) + ": type, scroll with the bar or the wheel.\n";
  view->SetText(lines.c_str());
  page->AddChild(new BScrollView("scrlsun", view, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, false, true));
}

// Writes lines such as: Menu item "12", index 2 or: Control "ignorecase", value 1. It must run
// while the source still exists, because the message carries only a pointer to it.
void ControlsWindow::Report(const char* what, const BMessage* message)
{
  std::string text = what;
  void* source = nullptr;
  if (message->FindPointer("source", &source) == B_OK) {
    // Menu items add their index to the message they send and controls do not. This test alone
    // picks the cast, so a control's message must not carry a field named index.
    if (message->HasInt32("index")) {
      auto* item = static_cast<BMenuItem*>(source);
      int32 index = -1;
      message->FindInt32("index", &index);
      text += std::string(" \"") + item->Label() + "\", index " + std::to_string(index) +
              (item->IsMarked() ? ", marked" : "");
    } else {
      auto* control = static_cast<BControl*>(source);
      text +=
          std::string(" \"") + control->Name() + "\", value " + std::to_string(control->Value());
    }
  }
  fStatus->SetText(text.c_str());
}

void ControlsWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kMenuChoice:
  case kSize:
  case kColor:
  case kStyle:
  case kTab:
    Report("Menu item", message);
    break;
  case kToggle: {
    void* source = nullptr;
    if (message->FindPointer("source", &source) == B_OK) {
      auto* item = static_cast<BMenuItem*>(source);
      // Flipped before Report, so that the status shows the new state. Word Wrap starts marked;
      // choosing it once clears the mark and the line reads: Toggled "Word Wrap", index 0.
      item->SetMarked(!item->IsMarked());
    }
    Report("Toggled", message);
    break;
  }
  case kButton:
  case kDefault:
  case kCheck:
  case kArrow:
    Report("Control", message);
    break;
  case B_ABOUT_REQUESTED:
    fStatus->SetText("The kit's menus and controls.");
    break;
  default:
    // Everything else goes to the base class, which handles the window's own messages.
    BWindow::MessageReceived(message);
  }
}

bool ControlsWindow::QuitRequested()
{
  // The demo's main window decides when the program ends.
  return true;
}
