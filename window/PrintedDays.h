// Days of an exported year as blocks of a print job: each day one block, its heading in
// bold, red on Sundays and blue on Saturdays as the day panes write them, then its text
// in its own fonts, sizes and colours (text without a style in the settings font, black).
#pragma once

#include <string>

#include <Font.h>
#include <PrintJob.h>

#include "calpanel/SpokenDates.h"
#include "export/ExportedYear.h"

// The shown week's days, Sunday to Saturday, of the week that holds `date`.
void AddWeekToPrint(BPrintJob* job, const ExportedYear& year, CalendarDate date,
                    const BFont& textFont);
// Every day of the year file, in order.
void AddYearToPrint(BPrintJob* job, const ExportedYear& year, const BFont& textFont);
