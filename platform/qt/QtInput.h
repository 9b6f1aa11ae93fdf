// Qt's keys, buttons and modifiers in the kit's terms.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "SupportDefs.h"

class QtInput {
public:
  static uint32 Modifiers(Qt::KeyboardModifiers modifiers);
  static uint32 Buttons(Qt::MouseButtons buttons);
  // The bytes a key press gives (a character, or a key code such as B_LEFT_ARROW);
  // empty for keys that give nothing (a modifier alone). `rawChar` is the character
  // without modifiers, `key` the key's own code.
  static std::string KeyBytes(const QKeyEvent* event, int32* key, int32* rawChar);
  // Byte offset in the UTF-8 form of `text` of a UTF-16 position.
  static int32 Utf8Offset(const QString& text, int position);
};
