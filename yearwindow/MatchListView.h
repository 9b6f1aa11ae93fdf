// The list of "Find in All Years...": one match a line, its match marked, made of a
// read-only text view. A click selects a line, a double click opens it, the arrow keys
// move the selection; opening posts the window's open message with "index". A screen
// reader reads it as a list of its lines.
#pragma once

#include <string>
#include <vector>

#include <TextView.h>

class MatchListView : public BTextView {
public:
  MatchListView(BRect frame, const char* name, uint32 openMessage);
  ~MatchListView() override;

  void MouseDown(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  int32 CountAccessibleParts(const accessible_path& path) const override;

  void Clear();
  // Appends a line; [markStart, markStart + markLength) of it is drawn marked.
  void AddLine(const std::string& line, int32 markStart, int32 markLength);
  int32 CountItems() const { return static_cast<int32>(fLineStarts.size()); }

  // The selected line, or -1.
  int32 CurrentSelection() const { return fSelected; }
  void SelectItem(int32 index);
  // Posts the open message for the selected line, when there is one.
  void OpenSelection();

private:
  int32 LineOfOffset(int32 offset) const;
  // The bytes of a line, without its line feed.
  void LineRange(int32 index, int32* start, int32* end) const;

  uint32 fOpenMessage;
  std::vector<int32> fLineStarts;
  int32 fSelected = -1;
};
