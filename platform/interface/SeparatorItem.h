// A line between groups of items. It has no label, sends nothing and cannot be marked.
#pragma once

#include "MenuItem.h"

class BSeparatorItem : public BMenuItem {
public:
  BSeparatorItem();
  ~BSeparatorItem() override;

  void SetEnabled(bool enabled) override;
  void SetMarked(bool marked) override;
  status_t Invoke(BMessage* message = nullptr) override;
  bool IsSeparator() const override { return true; }
};
