// The diary's text view: every day pane, the year text and the find field. A styled
// text view with a one-step undo that redoes when repeated, a modified flag, a base
// font for the font commands, Cut and Copy that ignore an empty selection, and files
// dropped onto it inserted by content or, with Option (Alt), by name.
#pragma once

#include <Font.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <TextView.h>

#include <string>

#include "text/ModifiedFlag.h"
#include "text/TextBaseline.h"

class BClipboard;
class BMessage;
struct entry_ref;

class PnTextView : public BTextView {
public:
  PnTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags,
             int32 dayIndex);
  ~PnTextView() override;

  void MessageReceived(BMessage* message) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void Cut(BClipboard* clipboard) override;
  void Copy(BClipboard* clipboard) override;
  void Paste(BClipboard* clipboard) override;

  // Applies the undo record: the last edit is undone, and undoing again redoes it.
  void Undo();
  // The same for the context menu's "Undo", which is enabled while there is a record.
  void Undo(BClipboard* clipboard) override;
  undo_state UndoState(bool* isRedo) const override;
  void FileDropped(BMessage* message);
  // CR LF and lone CR become LF, in place.
  void ConvertReturnsToLF(char* text);
  // Takes ownership of font.
  void SetBaseFont(BFont* font);

  // Where new views take their base font from: the settings record's font, which
  // the application names once it has built the record.
  typedef const BFont* (*font_source)();
  static void SetSettingsFontSource(font_source source);

  // How many edits all text views have taken since the program started (any thread):
  // a change of it tells that something may be unsaved that was not before.
  static uint64 EditCount();
  static void CountEdit();

  // What undoKind holds: the kind of the last edit, which Undo takes back.
  static constexpr int32 kUndoDeletion = 0;
  static constexpr int32 kUndoInsertion = 1;
  static constexpr int32 kUndoNothing = 2;
  // An insertion right after a deletion (typing over a selection): Undo puts the
  // deleted bytes back in place of the inserted ones.
  static constexpr int32 kUndoReplacement = 3;

  // Set by every edit; cleared by the owners when they take the text, and by the view
  // when an edit brings the text back to what they last took (an undo, a letter typed
  // and rubbed out): a text equal to the one loaded has nothing unsaved.
  ModifiedFlag modified;
  BFont* baseFont = nullptr; // owned
  int32 undoKind = kUndoNothing;
  std::string undoText; // the bytes the recorded deletion removed
  int32 deleteStart = 0;
  int32 deleteEnd = 0;
  int32 insertStart = 0;
  int32 insertEnd = 0;
  bigtime_t lastDeleteTime = 0; // on the undo clock (text/UndoClock.h)
  int32 dayIndex = 0;

protected:
  void InsertText(const char* text, int32 length, int32 offset,
                  const text_run_array* runs) override;
  void DeleteText(int32 start, int32 end) override;

private:
  void InsertDroppedFile(const entry_ref& ref, int32 offset);
  // Before an edit: what the owners last wrote into modified decides what the edit is
  // compared with. wholeText: the edit deletes the whole text (a new text coming in).
  void HearOwner(bool wholeText);
  // After an edit: modified is cleared when the text is back to its baseline.
  void NoteEdit();

  TextBaseline fBaseline;
};
