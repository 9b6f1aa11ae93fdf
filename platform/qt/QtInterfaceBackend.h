// Windows and the screen through Qt.
#pragma once

#include "InterfaceBackend.h"

class QtInterfaceBackend : public InterfaceBackend {
public:
  std::unique_ptr<HostWindow> CreateHostWindow(HostWindowClient* client) override;
  BRect ScreenFrame() override;
};
