// One line of text that the user cannot change.
#pragma once

#include <string>

#include "InterfaceDefs.h"
#include "View.h"

class BStringView : public BView {
public:
  BStringView(BRect frame, const char* name, const char* text,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
  ~BStringView() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;

  // The text is copied; null leaves it empty.
  void SetText(const char* text);
  const char* Text() const { return fText.c_str(); }
  void SetAlignment(alignment flag);
  alignment Alignment() const { return fAlignment; }

private:
  std::string fText;
  alignment fAlignment = B_ALIGN_LEFT;
};
