// The lower part of a calendar panel: the weekday names and the month grid of six
// rows by seven columns, Sunday first. Not a view: it draws into its panel with the
// panel's drawing calls and takes every size from the panel's fields.
#pragma once

#include <array>
#include <memory>

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "calpanel/GridLayout.h"
#include "calpanel/ShownMonth.h"
#include "calpanel/StringLabel.h"

class PnCalView;

class DaysView {
public:
  explicit DaysView(PnCalView* panel);
  virtual ~DaysView();

  // Both lay the grid out again from the panel's bounds and redraw it at once.
  virtual void FrameResized(float width, float height);
  virtual void SetSize(BPoint size);
  // Lays out and draws inside the call.
  virtual void Invalidate();
  virtual void Draw(BRect update);

  virtual void Init();
  virtual void CalibrateFontSizes(long sizeClass);
  virtual void CalculateFontSizes();
  virtual void CalculateColumnLabel(StringLabel& label, long column);
  virtual void CalculateDaysLabels();
  virtual void CalculateParameters();
  virtual std::unique_ptr<StringLabel> CreateDayLabel(long column);

  BRect GridRect() const { return gridRect; }
  const char* const* DayNames() const { return dayNames; }
  const StringLabel& ColumnLabel(int column) const { return *columnLabels[column]; }
  const StringLabel& DayLabel(int dayOfMonth) const { return *dayLabels[dayOfMonth]; }
  // The day of the shown month drawn at a point of the panel; 0 where none is.
  int DayAt(BPoint where) const;

private:
  // What the sizes were fitted for: a step to another week fits nothing again.
  struct FitKey {
    float width = -1;
    float namesHeight = -1;
    float cellHeight = -1;
    float size = -1;
    const char* const* names = nullptr;
    bool operator==(const FitKey&) const = default;
  };

  GridLayout Layout() const;
  void FitSizes();
  void DrawLines();
  void DrawTodaysCell();
  void DrawDays(long shownMonth, long shownYear);
  // The ring on the day cursor's cell, while the panel has the focus.
  void DrawCursor(ShownMonth shown);

  PnCalView* panel;
  float gridLeft = 0;
  float gridTop = 0;
  float gridRight = -1;
  float gridBottom = -1;
  BRect gridRect{0, 0, -1, -1};
  const char* const* dayNames = nullptr;
  int32 sizeClass = 0;
  // The sizes the names and numbers are drawn at: the panel's, or smaller where that
  // does not fit a cell.
  float fNamesSize = 0;
  float fNumbersSize = 0;
  float fNamesDescent = 0;
  FitKey fIttedFor;
  std::array<std::unique_ptr<StringLabel>, 7> columnLabels;
  std::array<std::unique_ptr<StringLabel>, 32> dayLabels; // index d for day d
};
