// The fixture year of the export tests: three days in English, a bold word, an italic
// one, a red run, and text that HTML and Markdown must not take for markup.
#pragma once

#include <string>

#include <Font.h>
#include <RunArrayFlattener.h>
#include <TextRun.h>

#include "storage/YearFile.h"

struct ExportFixture {
  std::string text;
  text_run_array runs;
};

inline ExportFixture MakeExportFixture()
{
  ExportFixture fixture;
  const std::string before = "**Dec 31 Sun**\nThe old year ends.\n**Jan  1 Mon**\nA ";
  const std::string bold = "bold";
  const std::string middle = " start and ";
  const std::string red = "red words";
  const std::string after = ".\n**Jan  2 Tue**\n<script>alert(\"x\")</script> & *stars* _under_\n"
                            "1. no list\n# no heading\n\n**Jan  3 Wed**\n";
  const std::string italic = "quiet day";
  fixture.text = before + bold + middle + red + after + italic + "\n";

  auto add = [&](size_t offset, uint16 face, rgb_color color) {
    text_run run;
    run.offset = static_cast<int32>(offset);
    run.font.SetFace(face);
    run.font.SetSize(14);
    run.color = color;
    fixture.runs.runs.push_back(run);
  };
  const rgb_color black = {0, 0, 0, 0};
  size_t at = 0;
  add(at, B_REGULAR_FACE, black);
  at += before.size();
  add(at, B_BOLD_FACE, black);
  at += bold.size();
  add(at, B_REGULAR_FACE, black);
  at += middle.size();
  add(at, B_REGULAR_FACE, {255, 0, 0, 0});
  at += red.size();
  add(at, B_REGULAR_FACE, black);
  at += after.size();
  add(at, B_ITALIC_FACE, black);
  fixture.runs.count = static_cast<int32>(fixture.runs.runs.size());
  return fixture;
}

// The fixture as the year file 2024.pn in folder.
inline status_t WriteExportFixture(const std::string& folder)
{
  const ExportFixture fixture = MakeExportFixture();
  const std::vector<uint8> flat = RunArrayFlattener::Flatten(fixture.runs);
  return YearFile::Write(folder.c_str(), "2024.pn", fixture.text, flat.data(), flat.size());
}
