// The kit's styled text view: UTF-8 text with style runs, edited by keys, mouse,
// input methods, the clipboard and drag and drop. All offsets count bytes. Every
// change of the text passes through the InsertText and DeleteText hooks, typing over
// a selection as a deletion followed at once by an insertion.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <PopupMenuHost.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <View.h>

#include "TextRun.h"
#include "TextSnapshot.h"

#include <memory>
#include <string>

class BClipboard;
class BMenu;
class BMessage;
class TextDocument;
class TextLayout;
class StyleMeasurer;
struct TextLine;

// What Undo would undo now.
enum undo_state {
  B_UNDO_UNAVAILABLE,
  B_UNDO_TYPING,
  B_UNDO_CUT,
  B_UNDO_PASTE,
  B_UNDO_CLEAR,
  B_UNDO_DROP,
};

class BTextView : public BView, private PopupMenuClient {
public:
  BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
  BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
            const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
  ~BTextView() override;

  // View hooks.
  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void Pulse() override;
  void FrameResized(float width, float height) override;
  void ScrollTo(BPoint where) override;
  using BView::ScrollTo;
  void MakeFocus(bool focus = true) override;
  void WindowActivated(bool active) override;
  void MessageReceived(BMessage* message) override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  // The text.
  void SetText(const char* text, const text_run_array* runs = nullptr);
  void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
  // The same with a text the view may keep as it is, without copying it (a long text
  // read from a file).
  void SetText(std::string&& text, const text_run_array* runs = nullptr);
  // At the start of the selection.
  void Insert(const char* text, const text_run_array* runs = nullptr);
  void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
  void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
  // The selection.
  void Delete();
  void Delete(int32 start, int32 end);
  const char* Text() const;
  int32 TextLength() const;
  // Copies [offset, offset + length) into buffer (length + 1 bytes) with a NUL.
  void GetText(int32 offset, int32 length, char* buffer) const;
  char ByteAt(int32 offset) const;
  int32 CountLines();

  // The selection; an empty range is the caret.
  virtual void Select(int32 start, int32 end);
  void SelectAll();
  void GetSelection(int32* start, int32* end) const;
  void ScrollToSelection();
  void ScrollToOffset(int32 offset);
  // The offset of the character boundary nearest to a point of the view.
  int32 OffsetAt(BPoint point) const;
  // The top left of the character at offset, in the view; *height gets its line's.
  BPoint PointAt(int32 offset, float* height = nullptr) const;

  // Styles.
  void SetStylable(bool stylable);
  bool IsStylable() const;
  void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
                       const rgb_color* color = nullptr);
  void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode = B_FONT_ALL,
                       const rgb_color* color = nullptr);
  void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
  // The runs of [start, end) as a new array the caller owns (FreeRunArray or delete);
  // *length gets the size of its flat form.
  text_run_array* RunArray(int32 start, int32 end, int32* length = nullptr) const;
  void SetRunArray(int32 start, int32 end, const text_run_array* runs);
  // The text and its runs as they are now, for another thread to read while the view
  // goes on changing; nothing of the text is copied (TextSnapshot).
  TextSnapshot Snapshot() const;

  // The flat form (docs/formats.md), allocated with malloc: release it with free().
  static void* FlattenRunArray(const text_run_array* runs, int32* size = nullptr);
  // Reads at most length bytes; null for bytes that are not a well-formed flat run
  // array. *size gets the bytes the array took.
  static text_run_array* UnflattenRunArray(const void* data, int32 length, int32* size = nullptr);
  static text_run_array* AllocRunArray(int32 count, int32* size = nullptr);
  static void FreeRunArray(text_run_array* runs);

  // Behaviour. A text that takes no typing has no input method either.
  void MakeEditable(bool editable = true);
  bool IsEditable() const { return fEditable; }
  void MakeSelectable(bool selectable = true);
  bool IsSelectable() const { return fSelectable; }
  void SetWordWrap(bool wrap);
  bool DoesWordWrap() const { return fWordWrap; }
  // The rectangle (in the view) that the text is laid out in; with wrapping on,
  // lines break at its width.
  void SetTextRect(BRect rect);
  BRect TextRect() const { return fTextRect; }
  // Tab types a tab into an editable text, unless the text moves the focus with it (a
  // one-line entry); Control-Tab moves the focus from any.
  void SetTabChangesFocus(bool changes) { fTabChangesFocus = changes; }
  bool TabChangesFocus() const { return fTabChangesFocus; }
  void SetAutoindent(bool autoindent) { fAutoindent = autoindent; }
  bool DoesAutoindent() const { return fAutoindent; }
  // Tab stops every width pixels.
  void SetTabWidth(float width);
  float TabWidth() const { return fTabWidth; }
  float TextHeight(int32 startLine, int32 endLine);

  // The clipboard: the selected text travels with its runs.
  virtual void Cut(BClipboard* clipboard);
  virtual void Copy(BClipboard* clipboard);
  virtual void Paste(BClipboard* clipboard);
  virtual bool AcceptsPaste(BClipboard* clipboard);
  virtual bool AcceptsDrop(const BMessage* message);
  // The view keeps no undo of its own: a text that does says what it would undo, and
  // undoes it (B_UNDO, the context menu's "Undo").
  virtual undo_state UndoState(bool* isRedo) const;
  virtual void Undo(BClipboard* clipboard);

  // The context menu (a right click, the Menu key, Shift-F10): Undo, Cut, Copy, Paste
  // and Select All, each enabled where it can act. Opens with its corner at a point on
  // the screen; false when menus cannot open.
  bool OpenContextMenu(BPoint screenWhere);
  // The same below the caret, as the keys open it.
  bool OpenContextMenuAtCaret();
  bool IsContextMenuOpen() const { return fContextMenuOpen; }

  // The input method's text being composed at the caret (empty when none).
  const std::string& InlineInput() const { return fInlineInput; }

protected:
  // Called for every change of the text; the base versions perform it.
  virtual void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs);
  virtual void DeleteText(int32 start, int32 end);

private:
  class Hooks;
  friend class Hooks;

  void Init(BRect textRect, const BFont* font, const rgb_color* color);
  void UpdateLayoutGeometry();
  void TextChanged();
  void SelectionChanged();
  void InvalidateAll();
  BRect CaretRect() const;
  void ShowCaret(bool restartBlink);
  void UpdateInputMethodCaret();
  // Offsets in the text as shown, where a composition stands in for what it replaces.
  BPoint ShownPointAt(int32 offset, float* height = nullptr) const;
  void ScrollToShown(int32 offset);

  // Input methods. The composition is laid out with the text in place of the
  // selection it will replace (nothing is replaced until it is committed).
  void SyncComposition();
  // Where the input method's caret is, in the text as shown.
  int32 CompositionCaret() const;
  // Commits the composition where it was typed, and the input method starts afresh.
  void CommitComposition();
  // What SetText does before and after the document takes a whole new text.
  void BeginNewText();
  void EndNewText();
  // Ranges and steps of the scroll bars that scroll this view, after the text or the
  // view changed size. In a hidden window they are set when the view next draws: a
  // long text is not measured for a window nobody sees yet.
  void UpdateScrollBars();
  // Sets the scroll bars again when laying out more of a long text corrected the
  // estimated height they show.
  void FollowLaidOutHeight();
  // How far down the view can scroll.
  float ScrollLimit() const;
  // Where a scroll to top ends, the text it brings into view laid out first.
  float SettledTop(float top);
  // The layout keeps the top of what the view shows where the view scrolls to.
  void TellLayoutTheTop();
  // Where the view stands in the text, taken before its lines are laid out anew or it
  // changes size: the caret's line while it is shown, else the first line shown.
  struct ViewAnchor {
    int32 offset = -1; // none: nothing was laid out to stand on
    float fromTop = 0;
    bool caret = false;
  };
  ViewAnchor TakeAnchor() const;
  // Scrolls the anchor's line back to where it stood, the caret's line wholly in view.
  void KeepAnchor(const ViewAnchor& anchor);
  // How far right: the widest line without wrapping, the text rectangle with it.
  float HorizontalScrollLimit() const;

  // Input.
  void MoveCaret(int32 to, bool extend);
  void HandleArrow(uint32 key, uint32 modifiers);
  void HandleBackspace(uint32 modifiers);
  void HandleDelete(uint32 modifiers);
  void HandleReturn();
  void TypeBytes(const char* bytes, int32 length);
  int32 VerticalMove(int32 from, float dy);
  void ExtendMouseSelection(int32 offset);
  // While a selection drag holds the pointer outside the view, the window pulses
  // fast and each pulse scrolls towards the pointer and extends the selection.
  void SetAutoScrolling(bool on);
  void AutoScroll(bool scroll = true);
  // Scrolls a step towards a point outside the view; the point follows the scroll.
  void ScrollTowards(BPoint& where);
  void LineRange(int32 offset, int32* from, int32* to);
  void HandleInputMethod(BMessage* message);
  void HandleWheel(BMessage* message);
  void HandleDrop(BMessage* message);
  void StartDrag(BPoint where);
  void TrackDrop(BPoint where, const BMessage* dragMessage, uint32 transit);
  bool CurrentMessageInt32(const char* name, int32* value) const;
  // The Menu key, or Shift-F10, in a B_FUNCTION_KEY press.
  bool IsContextMenuKey(uint32 modifiers) const;
  // Enables the context menu's items for the text as it stands.
  void UpdateContextMenu();
  void PopupItemChosen(BMenuItem* item) override;
  void PopupClosed() override;
  // be_clipboard, or null while the system has none.
  static BClipboard* SystemClipboard();
  // The desktop's selection ("primary"): what the user selected last, in any program.
  static BClipboard* SelectionClipboard();
  // The user made a selection: it becomes the desktop's selection.
  void PublishSelection();
  // A middle click: the desktop's selection goes in at the point.
  void PasteSelection(BPoint where);
  void CopyRange(BClipboard* clipboard, int32 start, int32 end);
  // A selection drag ends with its button.
  void EndMouseSelection();
  // Fills a clipboard or drag message with the range's text and runs.
  void AddTransferData(BMessage* data, int32 start, int32 end) const;
  // Reads text and runs from one; false when it holds no text.
  static bool ReadTransferData(const BMessage* data, std::string* text,
                               std::unique_ptr<text_run_array>* runs);

  // Drawing.
  void DrawLines(BRect updateRect);
  // The composition's underline on one of its lines.
  void UnderlineComposition(const TextLine& line);

  std::unique_ptr<TextDocument> fDocument;
  std::unique_ptr<Hooks> fHooks;
  std::unique_ptr<StyleMeasurer> fMeasurer;
  std::unique_ptr<TextLayout> fLayout;

  BRect fTextRect;
  float fTabWidth = 28;
  bool fWordWrap = true;
  bool fAutoindent = false;
  bool fEditable = true;
  bool fSelectable = true;
  bool fTabChangesFocus = false;
  std::unique_ptr<BMenu> fContextMenu;
  bool fContextMenuOpen = false;

  // Caret and the mouse.
  bool fCaretVisible = false;
  bigtime_t fCaretToggled = 0;
  float fGoalX = -1;
  int32 fAnchor = 0;
  int32 fAnchorEnd = 0;
  int fClickUnit = 1; // 1 characters, 2 words, 3 lines
  bool fTracking = false;
  bool fDragPending = false;
  BPoint fDragFrom;
  int32 fDropOffset = -1;
  bool fAutoScrolling = false;
  bigtime_t fNormalPulseRate = 0;
  // The height the view showed before a resize that is under way.
  float fShownHeight = 0;
  // The text height the scroll bars were last set for.
  float fRangeHeight = -1;
  // The text changed while the window was hidden; the scroll bars follow at the draw.
  bool fScrollBarsStale = false;
  // SetText is under way: the layout and the view follow when it is done.
  bool fReplacingText = false;

  std::string fInlineInput;
  // The input method's caret (start equals end) or selected clause in fInlineInput.
  int32 fInlineSelectionStart = 0;
  int32 fInlineSelectionEnd = 0;
};
