#include "calendar/YYMMDD.h"

#include <gtest/gtest.h>
