// The menus that style a diary text view, shared by the week window, the single-day
// windows and the year file window: the Font menu (Size, Color, Tab Width and one
// submenu per installed family) and the commands its items and the Option menu's
// "Word Wrap" and "Auto Indent" send, applied to one text view.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class BMenu;
class BMessage;
class BWindow;
class PnTextView;

// The text colours of the Color menu, black to white; entry 0 is the text's default
// and entry 7 the background of an editable text.
extern const rgb_color pnColor[8];
extern const char* const colorNames[8];

inline constexpr int32 kFontSizeCount = 9;
extern const int32 kFontSizes[kFontSizeCount];
inline constexpr int32 kTabWidthCount = 15;
inline constexpr int32 kTabWidthStep = 7;
// Family submenus begin at this position of the Font menu.
inline constexpr int32 kFirstFamilyItem = 4;

enum : uint32 {
  kMsgFontSize = 'size',
  kMsgFontStyle = 'styl',
  kMsgColor = 'colr',
  kMsgTabWidth = 'tbwd',
  kMsgWordWrap = 'wwrp',
  kMsgAutoIndent = 'auid',
};

// What the Font menu marks when it is built: the settings' values.
struct StyleMarks {
  float fontSize = 12;
  int32 tabWidth = 28;
  const char* fontFamily = "";
  const char* fontStyle = "";
};

// The "Font" menu. Size, colour and tab width items go to the window itself; the
// style items to the window's focused view and on to the window.
BMenu* BuildFontMenu(const StyleMarks& marks, BWindow* window);

// Carries out a styling command on view; false when the message is not one of them.
// The mark updates of "Word Wrap", "Auto Indent" and the family items go with it.
// Size, family and colour change nothing in a read-only view; in an editable one a
// restyled selection marks the view modified, so that the change is kept.
bool ApplyStyleCommand(PnTextView* view, BMessage* message);

// The text rectangle's right edge while wrapping is off: long lines run on.
inline constexpr float kUnwrappedRight = 1500;
