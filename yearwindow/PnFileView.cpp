/*
 * Builds the year file's text view inside a scroll view and applies the preferences once, in the
 * constructor, so later changes to them do not reach the view from here.
 */
#include "yearwindow/PnFileView.h"

#include <ScrollView.h>

#include "prefs/PnPreference.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"

PnFileView::PnFileView(BRect frame, const PnPreference& prefs)
    : BView(frame, "FileView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
  const float w = frame.Width();
  const float h = frame.Height();
  const BRect textFrame(4, 4, w - 16, h - 16);
  // The text rectangle is in the view's own coordinates, so it starts from 0, 0: a frame from 4 to
  // 484 becomes 0 to 480.
  BRect textRect = textFrame.OffsetToCopy(0, 0);
  textRect.left += 2;
  textRect.top += 2;
  textView = new PnTextView(textFrame, "textFile", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 0);
  textView->SetWordWrap(prefs.wordWrap);
  if (!prefs.wordWrap) {
    textRect.right = kUnwrappedRight;
    textView->SetTextRect(textRect);
  }
  textView->SetAutoindent(prefs.autoIndent);
  textView->SetTabWidth(static_cast<float>(prefs.tabWidth));
  textView->SetFontAndColor(prefs.font.get(), B_FONT_ALL);
  textView->SetStylable(true);
  AddChild(new BScrollView("scrlFile", textView, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true,
                           B_FANCY_BORDER));
}

PnFileView::~PnFileView() = default;
