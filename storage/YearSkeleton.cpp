#include "storage/YearSkeleton.h"

#include <cstring>

#include "calendar/YYMMDD.h"

namespace {

// getLabels writes process-wide tables that the week window is showing; the skeleton
// borrows them and puts them back as they were.
class SavedLabels {
public:
  SavedLabels()
  {
    std::memcpy(date, DateLabel, sizeof date);
    std::memcpy(dateJ, DateLabelJ, sizeof dateJ);
    std::memcpy(dayL, DayLabel, sizeof dayL);
    std::memcpy(yearL, YearLabel, sizeof yearL);
    std::memcpy(monthL, MonthLabel, sizeof monthL);
  }
  ~SavedLabels()
  {
    std::memcpy(DateLabel, date, sizeof date);
    std::memcpy(DateLabelJ, dateJ, sizeof dateJ);
    std::memcpy(DayLabel, dayL, sizeof dayL);
    std::memcpy(YearLabel, yearL, sizeof yearL);
    std::memcpy(MonthLabel, monthL, sizeof monthL);
  }
  SavedLabels(const SavedLabels&) = delete;
  SavedLabels& operator=(const SavedLabels&) = delete;

private:
  char date[8][16];
  char dateJ[8][21];
  char dayL[8][8];
  char yearL[8][6];
  char monthL[8][6];
};

} // namespace

int32 yearSkeletonBlocks(int32 year)
{
  // A leap year that begins on a Saturday touches 54 weeks, every other year 53;
  // one block more ends the skeleton in January of the next year.
  return getDayOfWeek(year, 1, 1) == 6 && isLeapYear(year) ? 55 : 54;
}

std::string yearSkeleton(int32 year, bool japanese)
{
  SavedLabels saved;
  const int32 blocks = yearSkeletonBlocks(year);
  std::string text;
  text.reserve(static_cast<size_t>(blocks) * 7 * 21);
  long y = year;
  long m = 1;
  long d = 1;
  for (int32 block = 0; block < blocks; block++) {
    getLabels(y, m, d);
    for (int i = 0; i < 7; i++) {
      text += japanese ? DateLabelJ[i] : DateLabel[i];
      text += '\n';
    }
    // Entry 7 of the tables is the next block's Sunday; stepping by seven days
    // from the date asked for lands in the same week.
    d += 7;
    if (d > daysInMonth(y, m)) {
      d -= daysInMonth(y, m);
      if (++m == 13) {
        m = 1;
        y++;
      }
    }
  }
  return text;
}
