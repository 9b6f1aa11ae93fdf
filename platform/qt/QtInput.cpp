/*
 * Translates Qt's input state into the kit's constants and byte strings, without keeping state of
 * its own. For a key press, named keys come first, then the menu and function keys, then command
 * shortcuts, and last the text Qt composed; the first case that fits decides the bytes and both
 * output values. Text positions are converted from UTF-16 units to UTF-8 bytes.
 */
#include "QtInput.h"

#include "InterfaceDefs.h"

uint32 QtInput::Modifiers(Qt::KeyboardModifiers modifiers)
{
  uint32 result = 0;
  if (modifiers & Qt::ShiftModifier)
    result |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
  // Qt's Control becomes the kit's Command, and Meta its Control. Qt's flags don't tell left from
  // right, so the left key is reported.
  if (modifiers & Qt::ControlModifier)
    result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
  if (modifiers & Qt::AltModifier)
    result |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
  if (modifiers & Qt::MetaModifier)
    result |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
  return result;
}

uint32 QtInput::Buttons(Qt::MouseButtons buttons)
{
  uint32 result = 0;
  if (buttons & Qt::LeftButton)
    result |= B_PRIMARY_MOUSE_BUTTON;
  if (buttons & Qt::RightButton)
    result |= B_SECONDARY_MOUSE_BUTTON;
  if (buttons & Qt::MiddleButton)
    result |= B_TERTIARY_MOUSE_BUTTON;
  return result;
}

std::string QtInput::KeyBytes(const QKeyEvent* event, int32* key, int32* rawChar)
{
  *key = static_cast<int32>(event->nativeScanCode());
  *rawChar = 0;
  // Going through unsigned char keeps a byte above 0x7f from becoming a negative `rawChar`.
  auto code = [rawChar](char byte) {
    *rawChar = static_cast<unsigned char>(byte);
    return std::string(1, byte);
  };
  int qtKey = event->key();
  switch (qtKey) {
  case Qt::Key_Backspace:
    return code(B_BACKSPACE);
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return code(B_ENTER);
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return code(B_TAB);
  case Qt::Key_Escape:
    return code(B_ESCAPE);
  case Qt::Key_Left:
    return code(B_LEFT_ARROW);
  case Qt::Key_Right:
    return code(B_RIGHT_ARROW);
  case Qt::Key_Up:
    return code(B_UP_ARROW);
  case Qt::Key_Down:
    return code(B_DOWN_ARROW);
  case Qt::Key_Home:
    return code(B_HOME);
  case Qt::Key_End:
    return code(B_END);
  case Qt::Key_PageUp:
    return code(B_PAGE_UP);
  case Qt::Key_PageDown:
    return code(B_PAGE_DOWN);
  case Qt::Key_Delete:
    return code(B_DELETE);
  case Qt::Key_Insert:
    return code(B_INSERT);
  default:
    break;
  }
  if (qtKey == Qt::Key_Menu) {
    *key = B_CONTEXT_MENU_KEY;
    *rawChar = B_FUNCTION_KEY;
    return std::string(1, static_cast<char>(B_FUNCTION_KEY));
  }
  // The byte is the same for each function key, so only `key` tells them apart: F5 gives B_F1_KEY
  // + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    *key = B_F1_KEY + (qtKey - Qt::Key_F1);
    *rawChar = B_FUNCTION_KEY;
    return std::string(1, static_cast<char>(B_FUNCTION_KEY));
  }
  bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  if (command && qtKey >= 0x20 && qtKey < 0x7f) {
    // With Control, Qt's text is a control character; the kit wants the key's
    // character, as for a shortcut.
    char byte = static_cast<char>(qtKey);
    // Qt names letter keys by their capitals. Control+A gives "a", Control+Shift+A gives "A", and
    // `rawChar` is 'a' for both.
    if (byte >= 'A' && byte <= 'Z' && !(event->modifiers() & Qt::ShiftModifier))
      byte = static_cast<char>(byte - 'A' + 'a');
    *rawChar = byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    return std::string(1, byte);
  }
  QString text = event->text();
  if (text.isEmpty() || (text.size() == 1 && text[0].unicode() < 0x20))
    return std::string();
  QByteArray utf8 = text.toUtf8();
  // Shift+A gives "A" with `rawChar` 'a'; é gives the bytes C3 A9 with `rawChar` 0xC3.
  if (qtKey >= 0x20 && qtKey < 0x7f)
    *rawChar = qtKey >= 'A' && qtKey <= 'Z' ? qtKey - 'A' + 'a' : qtKey;
  else
    *rawChar = static_cast<unsigned char>(utf8[0]);
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

int32 QtInput::Utf8Offset(const QString& text, int position)
{
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  // Encoding just the text before the position counts its bytes: position 1 in "日記" gives 3.
  return static_cast<int32>(text.left(position).toUtf8().size());
}
