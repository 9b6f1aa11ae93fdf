// The desktop's dialogs in tests: none opens. The next save dialogs and print dialogs
// are answered, in order, as asked here (a path chosen, pages printed into a PDF file,
// or Cancel), and every dialog asked for is recorded with what it proposed. A dialog
// with no answer waiting (or another kind of answer) is cancelled and counted as
// unexpected. Installed by TestApp with the application.
#pragma once

#include <string>
#include <vector>

#include "PrintJob.h"

struct DialogRecord {
  enum Kind { kSave, kPrint };
  Kind kind = kSave;
  // A save dialog's title, folder and proposed name.
  std::string title;
  std::string directory;
  std::string name;
  // A print dialog's document.
  print_document document;
  bool expected = true;
};

class TestDialogs {
public:
  static void Install();
  // The next save dialog chooses this path.
  static void AnswerNextSave(const std::string& path);
  // The next print dialog prints its pages into a PDF file at this path, through the
  // display layer's real painting.
  static void PrintNextToPdf(const std::string& path);
  // The next dialog, of either kind, is cancelled.
  static void CancelNext();
  static const std::vector<DialogRecord>& Records();
  static int32 CountUnexpected();
  static void Clear();
};
