// The diary's interface in the language of the messages locale: its catalogue is opened
// beside the program (../share/locale, where the build folder holds it too), else where
// the build meant to install it.
#pragma once

void StartDiaryTranslation();
