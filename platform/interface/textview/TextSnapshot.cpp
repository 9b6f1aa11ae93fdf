/*
 * Joins the two pieces of the lent text into one string and resolves the runs' style numbers to
 * fonts and colours, which must happen before Release.
 */
#include "TextSnapshot.h"

std::string TextSnapshot::Text() const
{
  std::string text;
  AppendText(&text);
  return text;
}

void TextSnapshot::AppendText(std::string* out) const
{
  out->reserve(out->size() + static_cast<size_t>(Length()));
  out->append(fText.Head());
  out->append(fText.Tail());
}

std::vector<text_run> TextSnapshot::Runs() const
{
  // As TextDocument::RunArray makes them.
  if (fRuns.empty())
    return {text_run{0, fFirstStyle.font, fFirstStyle.color}};
  static const TextStyle kNone{};
  std::vector<text_run> runs;
  runs.reserve(fRuns.size());
  for (const StyleRun& run : fRuns) {
    // With 3 styles, a run numbered 3 or -1 takes kNone instead of reading outside the table.
    const bool known = run.style >= 0 && static_cast<size_t>(run.style) < fStyles.size();
    const TextStyle& style = known ? fStyles[static_cast<size_t>(run.style)] : kNone;
    runs.push_back(text_run{run.offset, style.font, style.color});
  }
  return runs;
}

void TextSnapshot::Release()
{
  fText.Return();
  // fFirstStyle stays, so Runs() afterwards still gives one run at offset 0.
  fRuns.clear();
  fStyles.clear();
}
