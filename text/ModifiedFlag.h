// A text view's modified flag: read and written like a bool by the view's owners, which
// clear it when they have taken the text (loaded it, written it back, saved it). The
// view sees that they wrote it: a clearing makes the text as it stands the one later
// edits are compared with, and a setting (a restyle, which no edit hook sees) keeps the
// view from clearing the flag again by itself.
#pragma once

class PnTextView;

class ModifiedFlag {
public:
  ModifiedFlag() = default;
  ModifiedFlag(const ModifiedFlag& other) = default;
  ModifiedFlag& operator=(bool value)
  {
    fValue = value;
    fWrittenByOwner = true;
    return *this;
  }
  ModifiedFlag& operator=(const ModifiedFlag& other) { return *this = other.fValue; }
  operator bool() const { return fValue; }

private:
  friend class PnTextView;

  bool fValue = false;
  // Since the view last looked; a new view takes its empty text as the baseline.
  bool fWrittenByOwner = true;
};
