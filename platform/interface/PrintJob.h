// A print job: a document of styled text (runs of text, each in its font and colour)
// cut into blocks that are kept on one page wherever a block fits on one, as a diary
// keeps a day together. The desktop's print dialog shows a preview of the pages and
// prints them to a printer or into a PDF file.
#pragma once

#include <string>
#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Message.h"

class BWindow;

// Text in one font and colour; a line feed starts a new line.
struct print_span {
  std::string text;
  BFont font;
  rgb_color color = {0, 0, 0, 255};
};

// A piece of the document that goes onto one page when it fits on one; a longer one
// runs on over the next pages, broken between lines, never across one.
struct print_block {
  std::vector<print_span> spans;
};

struct print_document {
  // The job's name, also the head line of every page beside the page's number.
  std::string title;
  // Tab stops, in the kit's pixels as the text views have them.
  float tabWidth = 28;
  std::vector<print_block> blocks;
};

class BPrintJob {
public:
  explicit BPrintJob(const char* documentName);

  void SetTabWidth(float width) { fDocument.tabWidth = width; }
  void AddBlock(print_block block) { fDocument.blocks.push_back(std::move(block)); }
  const print_document& Document() const { return fDocument; }

  // Opens the desktop's print dialog with a preview of the pages, over the window.
  // Returns at once: when the dialog has closed, the window gets `done` with the
  // int32 "status" B_OK (printed), B_CANCELED, or why the pages could not be printed.
  // B_NO_INIT when there is no display to show a dialog on.
  status_t Show(BWindow* window, const BMessage& done) const;
  // The pages straight into a PDF file at path, without a dialog.
  status_t WritePdf(const char* path) const;

private:
  print_document fDocument;
};
