// A print document laid out and painted on a printer's pages: each block a text
// document of its runs (fonts, sizes and colours as they are; a size is taken in
// points, as the diary's Size menu names it), the blocks placed by lay_out_pages, and a
// head line on every page with the document's title and the page's number.
#pragma once

#include "PrintJob.h"
#include "SupportDefs.h"

class QPrinter;

// Paints every page of the document on the printer (a real one, a PDF file or a
// preview). B_OK, or B_ERROR when the printer could not be opened for painting.
status_t paint_print_document(const print_document& document, QPrinter* printer);
