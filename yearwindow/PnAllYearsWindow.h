// "Find in All Years": a search field, the find window's case check box and the list
// of every match in every year file of the current date language, newest year first,
// with the number of matches. The search runs on a thread of its own and the list
// fills as its results arrive; Enter in the list or a double click sends the match to
// the week window, which steps to that day's week and selects it in its pane.
#pragma once

#include <string>
#include <vector>

#include <Messenger.h>
#include <Window.h>

#include "yearwindow/AllYearsSearch.h"
#include "yearwindow/YearMatches.h"

class BCheckBox;
class BStringView;
class MatchListView;
class PnTextView;

class PnAllYearsWindow : public BWindow {
public:
  enum : uint32 {
    kMsgSearchButton = 'afgo',
    kMsgOpenMatch = 'afop',
    kMsgCloseWindow = 'afcl',
    kMsgToggleIgnoreCase = 'aftg',
  };

  // weekWindow receives kMsgShowMatch; dataFolder holds the year files.
  PnAllYearsWindow(BRect frame, const BMessenger& weekWindow, const std::string& dataFolder,
                   bool japanese);
  ~PnAllYearsWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  // The search starts over with the field's text and the check box.
  void StartSearch();
  // The matches listed so far, in the list's order.
  const std::vector<YearMatch>& Matches() const { return fMatches; }
  // "No matches", "1 match", "12 matches", "9000 matches (the first 5000 listed)", or
  // "Searching..." and the number so far while it runs.
  std::string CountText() const;
  // The year files the last search left out (too large to read), as the count says.
  std::string SkippedText() const;

private:
  void TakeMatches(BMessage* message);
  void OpenMatch(int32 index);
  void ShowCount();

  BMessenger fWeekWindow;
  std::string fDataFolder;
  bool fJapanese;
  PnTextView* fField = nullptr;
  BCheckBox* fIgnoreCase = nullptr;
  BStringView* fCount = nullptr;
  MatchListView* fList = nullptr;
  AllYearsSearch fSearch;
  std::vector<YearMatch> fMatches;
  int32 fGeneration = 0;
  // Every match of the finished search, listed or not.
  int64 fTotal = 0;
  std::vector<std::string> fSkipped;
  bool fSearching = false;
};
