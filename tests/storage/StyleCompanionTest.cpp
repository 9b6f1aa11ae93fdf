// The styles companion: what a save writes beside the year file, what reads back, and
// where a load takes each day's styles from.
#include "storage/StyleCompanion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/DayBases.h"
#include "storage/YearSkeleton.h"
#include "storage/YearStorage.h"
#include "storage/YearStyles.h"
#include "storage/YearVersion.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Only the red channel varies, so one number is enough to tell which source a run came from.
text_run Coloured(int32 offset, uint8 red)
{
  text_run run;
  run.offset = offset;
  run.color = {red, 0, 0, 0};
  return run;
}

// Skips the header and its line feed, then replaces a single line, its line feed included. The
// header must be in the text and the day's body must be one line, as in the skeleton; the new body
// brings its own line feed.
std::string WithDay(std::string text, const std::string& header, const std::string& body)
{
  const size_t at = text.find(header) + header.size() + 1;
  text.replace(at, text.find('\n', at) + 1 - at, body);
  return text;
}

// The last run that starts at or before the offset wins, which needs the runs in ascending order.
// The result is -1 when no run starts that early, as with an empty list.
int ColourAt(const std::vector<text_run>& runs, size_t offset)
{
  int colour = -1;
  for (const text_run& run : runs) {
    if (run.offset <= static_cast<int32>(offset))
      colour = run.color.red;
  }
  return colour;
}

// Members are initialised in the order they are declared: fRuns searches fText for its offsets, so
// it has to stay below it.
class StyleCompanionTest : public ::testing::Test {
protected:
  const YearCalendar fCalendar{2026, false};
  // Monday 9 March in red (200) in a year otherwise in colour 10.
  std::string fText = WithDay(YearSkeleton(2026, false), "**Mar  9 Mon**", "red monday\n");
  // A run reaches to the start of the next, so the third is needed to end Monday's red at
  // Tuesday's header.
  std::vector<text_run> fRuns = {Coloured(0, 10),
                                 Coloured(static_cast<int32>(fText.find("red monday")), 200),
                                 Coloured(static_cast<int32>(fText.find("**Mar 10 Tue**")), 10)};

  // Builds the companion a save of this text would write. The day versions are taken from the same
  // text as the runs, so digests and styles belong together; older passes in the companion of the
  // save before.
  StyleCompanion Written(const std::string& of, const std::vector<text_run>& with,
                         const SavedPair& pair = {1, 2},
                         const StyleCompanion* older = nullptr) const
  {
    DayVersions versions = DayVersionsOf(of, fCalendar);
    return MakeStyleCompanion("2026.pn", with, versions, pair, {}, older);
  }
};

TEST_F(StyleCompanionTest, WhatIsWrittenReadsBackAndDamageReadsAsNone)
{
  const StyleCompanion written = Written(fText, fRuns);
  const std::string bytes = FormatStyleCompanion(written);
  // A search backwards from position 0 can match only there, so this asks whether the bytes start
  // with these lines.
  EXPECT_EQ(bytes.rfind("PlennaDiary styles 1\nfile 2026.pn\nsaved ", 0), 0u);
  StyleCompanion read;
  ASSERT_TRUE(ParseStyleCompanion(bytes, fCalendar, &read));
  // The loop below indexes both lists by one counter, so a difference in size has to stop the test
  // here.
  ASSERT_EQ(read.days.size(), written.days.size());
  for (size_t i = 0; i < read.days.size(); i++) {
    EXPECT_EQ(read.days[i].digest, written.days[i].digest);
    EXPECT_EQ(read.days[i].runs, written.days[i].runs);
  }
  EXPECT_EQ(read.saved, (SavedPair{1, 2}));
  // Cut short, a byte changed in a length, bytes added: no companion at all.
  for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes + "x",
                                     "PlennaDiary styles 2" + bytes.substr(20)}) {
    // "PlennaDiary styles 2" is 20 bytes long, so the third text differs from the good one only in
    // the digit that ends its first line.
    StyleCompanion none;
    EXPECT_FALSE(ParseStyleCompanion(damaged, fCalendar, &none));
  }
}

TEST_F(StyleCompanionTest, ALoadTakesTheStylesThatBelongToItsText)
{
  const std::string changedMonday = WithDay(fText, "**Mar  9 Mon**", "changed elsewhere\n");
  const std::string changedTuesday = WithDay(fText, "**Mar 10 Tue**", "tuesday elsewhere\n");
  // The pair ties the companion to a save of exactly this text; the cases below either repeat it
  // or differ from it in both values.
  const StyleCompanion ofText = Written(fText, fRuns, {DayDigest(fText), 7});
  const std::vector<text_run> attributes = {Coloured(0, 50)}; // what the attributes say
  // Each colour names its source: 50 the attributes, 200 and 10 the companion, 99 the plain style.
  // Where Tuesday was changed, the companion still knows Monday's text and gives 200, but has no
  // digest for the new Tuesday, which gets 99.
  const struct {
    const char* name;
    const std::string* loaded;
    bool withAttributes;
    const StyleCompanion* companion;
    // Decides between two cases that are otherwise alike: with attributes and a pair the companion
    // does not have, true keeps the attributes and false turns to the companion.
    bool trusted;
    SavedPair pair;
    StylesFound found;
    int monday; // the colour of Monday's text, -1 for none
    int tuesday;
  } cases[] = {
      {"attributes and no companion",
       &fText,
       true,
       nullptr,
       false,
       {},
       StylesFound::kAttributes,
       50,
       50},
      {"attributes the companion was written with",
       &fText,
       true,
       &ofText,
       false,
       {DayDigest(fText), 7},
       StylesFound::kAttributes,
       50,
       50},
      {"attributes of another text, the file as this diary wrote it",
       &changedTuesday,
       true,
       &ofText,
       true,
       {DayDigest(changedTuesday), 8},
       StylesFound::kAttributes,
       50,
       50},
      {"attributes of another text: each known day from the companion",
       &changedTuesday,
       true,
       &ofText,
       false,
       {DayDigest(changedTuesday), 8},
       StylesFound::kCompanion,
       200,
       99},
      {"no attributes (a sync tool's copy): the companion's runs",
       &fText,
       false,
       &ofText,
       false,
       {},
       StylesFound::kCompanion,
       200,
       10},
      {"no attributes, Monday changed elsewhere: plain Monday",
       &changedMonday,
       false,
       &ofText,
       false,
       {},
       StylesFound::kCompanion,
       99,
       10},
      {"neither: not found", &fText, false, nullptr, false, {}, StylesFound::kNone, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DayVersions versions = DayVersionsOf(*c.loaded, fCalendar);
    StyleEvidence evidence;
    // Null stands for a year file that came without its styles attribute.
    evidence.attributeRuns = c.withAttributes ? &attributes : nullptr;
    evidence.pair = c.pair;
    if (c.companion != nullptr)
      evidence.companions.push_back(c.companion);
    evidence.trustedFile = c.trusted;
    const ResolvedStyles resolved =
        ResolveYearStyles(*c.loaded, &versions, evidence, Coloured(0, 99));
    EXPECT_EQ(resolved.found, c.found);
    // For kAttributes the colours are looked up in the attribute runs handed in, not in
    // resolved.runs. For kNone the runs must be empty for both lookups to give -1.
    const std::vector<text_run>& used =
        resolved.found == StylesFound::kAttributes ? attributes : resolved.runs;
    // The header has 14 characters and a line feed, so 15 further on is the first byte of the
    // day's body.
    const size_t monday = c.loaded->find("**Mar  9 Mon**") + 15;
    const size_t tuesday = c.loaded->find("**Mar 10 Tue**") + 15;
    EXPECT_EQ(ColourAt(used, monday), c.monday);
    EXPECT_EQ(ColourAt(used, tuesday), c.tuesday);
  }
}

TEST_F(StyleCompanionTest, AMergedDayTakesEachPartsRunsAndTheSaveBeforeIsKept)
{
  // Theirs wrote Monday green (150); a merge kept both texts around a marked line.
  const std::string theirs = WithDay(fText, "**Mar  9 Mon**", "green monday\n");
  // The offsets are searched anew in their text: "green monday" is two bytes longer than "red
  // monday", so everything from Tuesday's header on has moved by two.
  const std::vector<text_run> theirRuns = {
      Coloured(0, 10), Coloured(static_cast<int32>(theirs.find("green monday")), 150),
      Coloured(static_cast<int32>(theirs.find("**Mar 10 Tue**")), 10)};
  const StyleCompanion mine = Written(fText, fRuns);
  const StyleCompanion other = Written(theirs, theirRuns);
  const std::string marker = DayMergeMarker("2026.pn", "2026-12-24 09:30");
  const std::string merged =
      WithDay(fText, "**Mar  9 Mon**", "red monday\n" + marker + "green monday\n");
  DayVersions versions = DayVersionsOf(merged, fCalendar);
  StyleEvidence evidence;
  // Neither companion knows the merged Monday as a whole; each knows the part on its own side of
  // the marker. The marker line is in neither and takes the plain style, 99.
  evidence.companions = {&mine, &other};
  const ResolvedStyles resolved = ResolveYearStyles(merged, &versions, evidence, Coloured(0, 99));
  EXPECT_EQ(ColourAt(resolved.runs, merged.find("red monday")), 200);
  EXPECT_EQ(ColourAt(resolved.runs, merged.find("=== The other")), 99);
  EXPECT_EQ(ColourAt(resolved.runs, merged.find("green monday")), 150);

  // A save that changed Monday keeps Monday's runs of the save before after the new ones:
  // a machine whose year file is still the old one finds them.
  const StyleCompanion next = Written(theirs, theirRuns, {3, 4}, &mine);
  // Monday 9 March is day 71, counted from 0 at Sunday 28 December: four December days and 67 of
  // the new year. In the lineage it stands one place later, at 72.
  const uint64 oldMonday = DayVersionsOf(fText, fCalendar).lineage[72].digest;
  // The text of this save has the green Monday, so the digest of the red one can only have come
  // from the older companion.
  EXPECT_NE(next.Find(71, oldMonday), nullptr);
}

TEST(YearStorageCompanion, ASaveWritesTheCompanionPrivateAndTheLoadTellsOnceWhenStylesAreLost)
{
  TempFolder temp;
  const fs::path folder = temp.Path();
  fs::create_directories(folder / "Plenna");
  BFont font;
  YearStorage storage(font);
  ASSERT_EQ(storage.SetDataFolder((folder / "Plenna").c_str()), B_OK);
  // The bases go to the parent of the data folder, which is where Pn-Bases is looked for below.
  storage.SetBasesFolder(folder.string());
  storage.SetYear(2026, false);
  LoadedYear year = storage.Load();
  text_run_array red(1);
  red.runs[0].color = {200, 0, 0, 0};
  std::string failure;
  ASSERT_EQ(storage.Save(year.text, &red, &failure), B_OK) << failure;
  const fs::path companion = folder / "Plenna" / "2026.pn.styles";
  // The keyword struct is needed because stat is also the name of a function.
  struct stat info {};
  ASSERT_EQ(::stat(companion.c_str(), &info), 0);
  // The mask leaves out the file type bits, so that only the permissions are compared: read and
  // write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(::stat((folder / "Pn-Bases").c_str(), &info), 0);

  // The year file carried alone, as a sync tool does: the companion styles it.
  const fs::path file = folder / "Plenna" / "2026.pn";
  const std::string text = year.text;
  // Extended attributes stay with a file that is merely overwritten. Removing it first makes the
  // next one a new file without styles of its own.
  fs::remove(file);
  // The unnamed stream closes at the end of the statement, so the text is on disk before the load.
  std::ofstream(file) << text;
  year = storage.Load();
  ASSERT_NE(year.runs, nullptr);
  EXPECT_EQ(year.runs->runs[0].color.red, 200);
  EXPECT_TRUE(year.note.empty());

  // Without its companion: said once.
  fs::remove(companion);
  year = storage.Load();
  EXPECT_EQ(year.runs, nullptr);
  EXPECT_EQ(year.note, "The styles of 2026.pn were not found; it is shown plain.");
  // Nothing has changed since the load before, so only the notice already given keeps this note
  // empty.
  EXPECT_TRUE(storage.Load().note.empty());
}

TEST(DayBasesTest, BasesOutliveTheProgramAndADamagedFileIsSetAside)
{
  TempFolder folder;
  YearBase base;
  base.fileName = "2026.pn";
  base.days = {{0, 0}, {5, 4}, {0, 0}};
  base.pair = {1, 2};
  // Storing and finding use separate DayBases objects, so what is found must have come from the
  // file and not from memory.
  ASSERT_EQ(DayBases(folder.Path()).Store(base), B_OK);
  const std::optional<YearBase> found = DayBases(folder.Path()).Find("2026.pn");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->days, base.days);
  EXPECT_EQ(found->pair, base.pair);

  std::ofstream(folder / "Pn-Bases", std::ios::app) << "garbage\n";
  DayBases damaged(folder.Path());
  // The entry stored above is still there in front of the garbage, yet it is not used: one bad
  // line discards the whole file.
  EXPECT_FALSE(damaged.Find("2026.pn").has_value());
  EXPECT_EQ(damaged.TakeDamagedName(), "Pn-Bases.damaged");
  EXPECT_TRUE(fs::exists(folder / "Pn-Bases.damaged"));
}

} // namespace
