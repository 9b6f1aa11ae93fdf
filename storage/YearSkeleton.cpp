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
    std::memcpy(fDate, DateLabel, sizeof fDate);
    std::memcpy(fDateJ, DateLabelJ, sizeof fDateJ);
    std::memcpy(fDayL, DayLabel, sizeof fDayL);
    std::memcpy(fYearL, YearLabel, sizeof fYearL);
    std::memcpy(fMonthL, MonthLabel, sizeof fMonthL);
  }
  ~SavedLabels()
  {
    std::memcpy(DateLabel, fDate, sizeof fDate);
    std::memcpy(DateLabelJ, fDateJ, sizeof fDateJ);
    std::memcpy(DayLabel, fDayL, sizeof fDayL);
    std::memcpy(YearLabel, fYearL, sizeof fYearL);
    std::memcpy(MonthLabel, fMonthL, sizeof fMonthL);
  }
  SavedLabels(const SavedLabels&) = delete;
  SavedLabels& operator=(const SavedLabels&) = delete;

private:
  char fDate[8][16];
  char fDateJ[8][21];
  char fDayL[8][8];
  char fYearL[8][6];
  char fMonthL[8][6];
};

} // namespace

int32 YearSkeletonBlocks(int32 year)
{
  // A leap year that begins on a Saturday touches 54 weeks, every other year 53;
  // one block more ends the skeleton in January of the next year.
  return getDayOfWeek(year, 1, 1) == 6 && IsLeapYear(year) ? 55 : 54;
}

std::string YearSkeleton(int32 year, bool japanese)
{
  SavedLabels saved;
  const int32 blocks = YearSkeletonBlocks(year);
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
