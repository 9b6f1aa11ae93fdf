// A print job's pages as the display layer prints them into a PDF file, read back with
// poppler's tools as a person reads the paper: which text is on which page, the fonts,
// their sizes and the colours.
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <PrintJob.h>

#include <gtest/gtest.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

// What a command writes on standard output; empty when it fails.
std::string Output(const std::string& command)
{
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return text;
  char buffer[4096];
  size_t count;
  // Appending by count keeps zero bytes and line feeds as they come, and the loop ends at end of
  // file or on a read error.
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    text.append(buffer, count);
  // The exit status is known only once the pipe is closed. A command that fails halfway loses what
  // it had already written, so callers never see partial output.
  return ::pclose(pipe) == 0 ? text : std::string();
}

// Gives 0 when pdfinfo fails or names no page count, which stops the tests that assert a minimum
// number of pages.
int PageCount(const std::string& pdf)
{
  // The match keeps iterators into info, so info has to be a named string that is still alive when
  // found[1] is read.
  std::smatch found;
  const std::string info = Output("pdfinfo '" + pdf + "'");
  return std::regex_search(info, found, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(found[1]) : 0;
}

// Pages count from 1. The same number as first and last page limits the text to that page, and the
// final "-" sends it to standard output, where Output reads it.
std::string PageText(const std::string& pdf, int page)
{
  const std::string number = std::to_string(page);
  return Output("pdftotext -f " + number + " -l " + number + " '" + pdf + "' -");
}

print_span Span(const std::string& text, const char* family, const char* style, float size,
                rgb_color color = {0, 0, 0, 0})
{
  print_span span;
  span.text = text;
  span.font.SetFamilyAndStyle(family, style);
  span.font.SetSize(size);
  span.color = color;
  return span;
}

class PrintedPagesTest : public ::testing::Test {
protected:
  // A skip in SetUp also keeps the test's body from running.
  void SetUp() override
  {
    if (Output("command -v pdftotext pdfinfo pdffonts pdftoppm").empty())
      GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts, pdftoppm) are needed";
  }

  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value. The path comes back even when writing failed.
  std::string Print(const BPrintJob& job)
  {
    const std::string pdf = fFolder / "printed.pdf";
    EXPECT_EQ(job.WritePdf(pdf.c_str()), B_OK);
    return pdf;
  }

  TempFolder fFolder;
};

TEST_F(PrintedPagesTest, EveryDayThatFitsOnAPageIsPrintedOnOne)
{
  BPrintJob job("Week of 20 to 26 December 2026");
  for (int day = 0; day < 14; day++) {
    print_block block;
    block.spans.push_back(Span("begin" + std::to_string(day) + "\n", "DejaVu Sans", "Bold", 14));
    std::string body;
    for (int line = 0; line < 8 + day % 5; line++)
      body += "A line of the day's writing, long enough to read as one.\n";
    // The body has 8 to 12 lines before this one, so the days differ in height.
    body += "last" + std::to_string(day);
    block.spans.push_back(Span(body, "DejaVu Serif", "Book", 12));
    job.AddBlock(block);
  }
  const std::string pdf = Print(job);
  const int pages = PageCount(pdf);
  // With a single page no day could be split, and the checks below would prove nothing.
  ASSERT_GT(pages, 1);
  int found = 0;
  for (int page = 1; page <= pages; page++) {
    const std::string text = PageText(pdf, page);
    EXPECT_NE(text.find("Week of 20 to 26 December 2026"), std::string::npos) << page;
    const std::regex number(std::to_string(page) + "\\s*/\\s*" + std::to_string(pages));
    EXPECT_TRUE(std::regex_search(text, number)) << page;
    for (int day = 0; day < 14; day++) {
      // The line feed ends the number: without it "begin1" would also be found in "begin13".
      const bool first = text.find("begin" + std::to_string(day) + "\n") != std::string::npos;
      const bool last = text.find("last" + std::to_string(day) + "\n") != std::string::npos;
      EXPECT_EQ(first, last) << "day " << day << " is split at page " << page;
      found += first ? 1 : 0;
    }
  }
  // A day missing from the pages would make this 13, a day printed on two pages 15.
  EXPECT_EQ(found, 14);
}

TEST_F(PrintedPagesTest, ADayLongerThanAPageRunsOnBetweenItsLines)
{
  BPrintJob job("2026");
  print_block block;
  std::string body;
  for (int line = 1; line <= 150; line++)
    body += "line" + std::to_string(line) + "\n";
  block.spans.push_back(Span(body, "DejaVu Sans", "Book", 12));
  job.AddBlock(block);
  const std::string pdf = Print(job);
  const int pages = PageCount(pdf);
  ASSERT_GE(pages, 3);
  std::string all;
  for (int page = 1; page <= pages; page++)
    all += PageText(pdf, page);
  // Every line once: none is lost or printed twice where a page ends.
  for (int line = 1; line <= 150; line++) {
    const std::string word = "line" + std::to_string(line) + "\n";
    // When the word is missing, at is npos and at + 1 wraps to 0. The second search then finds
    // nothing either, so only the first expectation fails.
    const size_t at = all.find(word);
    EXPECT_NE(at, std::string::npos) << word;
    EXPECT_EQ(all.find(word, at + 1), std::string::npos) << word;
  }
}

TEST_F(PrintedPagesTest, TheRunsKeepTheirFontsSizesAndColours)
{
  BPrintJob job("styles");
  print_block block;
  block.spans.push_back(Span("Bigred ", "DejaVu Serif", "Bold", 24, {255, 0, 0, 0}));
  block.spans.push_back(Span("smallblue\n", "DejaVu Sans Mono", "Book", 12, {0, 0, 255, 0}));
  job.AddBlock(block);
  const std::string pdf = Print(job);

  const std::string fonts = Output("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("DejaVuSerif-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;

  // The words' boxes: the 24-point word is twice as high as the 12-point one.
  const std::string boxes = Output("pdftotext -bbox '" + pdf + "' -");
  // A word that isn't found has height 0, hence the check before the division below.
  auto height = [&](const std::string& word) {
    std::smatch found;
    const std::regex box("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + word + "<");
    return std::regex_search(boxes, found, box) ? std::stod(found[2]) - std::stod(found[1]) : 0.0;
  };
  ASSERT_GT(height("smallblue"), 0);
  EXPECT_NEAR(height("Bigred") / height("smallblue"), 2.0, 0.2);

  // The page as paper shows it, as plain pixels (PPM): red and blue ink.
  ASSERT_EQ(
      std::system(("pdftoppm -r 40 -f 1 -l 1 '" + pdf + "' '" + (fFolder / "page") + "'").c_str()),
      0);
  std::string image;
  for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path())) {
    if (entry.path().extension() == ".ppm") {
      std::ifstream in(entry.path(), std::ios::binary);
      image.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  // An empty image, when no PPM file was found, stops here too, before the header is parsed.
  ASSERT_EQ(image.rfind("P6", 0), 0u);
  // The header: P6, width, height, 255, each followed by one white space.
  size_t at = 0;
  for (int field = 0; field < 4; field++) {
    at = image.find_first_of(" \n", at) + 1;
    // After "P6\n331 468\n255\n" the fields leave at on 331, 468, 255 and the first pixel. Nothing
    // is skipped after the last, because a pixel's byte may itself equal a blank or a line feed.
    while (field < 3 && (image[at] == ' ' || image[at] == '\n'))
      at++;
  }
  int red = 0;
  int blue = 0;
  for (; at + 2 < image.size(); at += 3) {
    // Where char is signed, a full 255 would read as -1 without the cast.
    const auto r = static_cast<unsigned char>(image[at]);
    const auto g = static_cast<unsigned char>(image[at + 1]);
    const auto b = static_cast<unsigned char>(image[at + 2]);
    // White paper has all three channels high and fails both tests.
    red += r > 180 && g < 100 && b < 100 ? 1 : 0;
    blue += b > 180 && r < 100 && g < 100 ? 1 : 0;
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 3);
}

} // namespace
