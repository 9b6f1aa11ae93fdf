/*
 * Floor-divides the zero-based month by 12: month 1 with offset -1 gives -1, carry -1, month 12.
 */
#include "calpanel/ShownMonth.h"

ShownMonth ShownMonthAt(long offset, long month, long year)
{
  long sum = month + offset;
  long zeroBased = sum - 1;
  long carry = zeroBased >= 0 ? zeroBased / 12 : -((11 - zeroBased) / 12);
  return {zeroBased - 12 * carry + 1, year + carry};
}
