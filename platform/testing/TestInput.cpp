/*
 * Turns a simulated action into events for QtEventInjector and then pumps the application, so that
 * handlers have run on return. LetClicksApart and ShownToolTip go straight to the injector without
 * pumping. Held modifiers take another way: a hook that reports sHeld replaces the display's hook
 * until ReleaseModifiers puts it back.
 */
#include "TestInput.h"

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "OS.h"
#include "QtEventInjector.h"
#include "TestApp.h"

void TestInput::PressKey(BWindow* window, uint32 key, uint32 modifiers)
{
  // Only the low byte of the key is passed on, as a string of exactly one character.
  QtEventInjector::Key(window, std::string(1, static_cast<char>(key)), modifiers);
  TestApp::PumpUntilIdle();
}

void TestInput::PressFunctionKey(BWindow* window, int32 functionKey, uint32 modifiers)
{
  QtEventInjector::FunctionKey(window, functionKey, modifiers);
  TestApp::PumpUntilIdle();
}

void TestInput::Type(BWindow* window, const std::string& text)
{
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte tells the character's length: 0xe3 takes three bytes, 0x41 one. A stray
    // continuation byte such as 0x80 counts as one, so the loop moves on with any input, and
    // substr shortens a character cut off at the end.
    size_t length = byte < 0x80 ? 1 : byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
    QtEventInjector::Key(window, text.substr(i, length), 0);
    i += length;
  }
  TestApp::PumpUntilIdle();
}

void TestInput::Click(BWindow* window, BPoint where, int32 clicks, uint32 modifiers, uint32 button)
{
  for (int32 i = 0; i < clicks; i++) {
    // The injector gets the button that changed, then the buttons down afterwards: the same button
    // on a press, 0 on a release. Two clicks queue down, up, down, up before any pumping.
    QtEventInjector::Mouse(window, B_MOUSE_DOWN, where, button, button, modifiers);
    QtEventInjector::Mouse(window, B_MOUSE_UP, where, button, 0, modifiers);
  }
  TestApp::PumpUntilIdle();
}

void TestInput::LetClicksApart()
{
  QtEventInjector::LetClicksApart();
}

void TestInput::MouseDown(BWindow* window, BPoint where, uint32 modifiers, uint32 button)
{
  QtEventInjector::Mouse(window, B_MOUSE_DOWN, where, button, button, modifiers);
  TestApp::PumpUntilIdle();
}

void TestInput::MouseMove(BWindow* window, BPoint where, uint32 buttons)
{
  // No button changes in a move, hence the 0; buttons holds those kept down meanwhile.
  QtEventInjector::Mouse(window, B_MOUSE_MOVED, where, 0, buttons, 0);
  TestApp::PumpUntilIdle();
}

std::string TestInput::HoverToolTip(BWindow* window, BPoint where)
{
  MouseMove(window, where);
  QtEventInjector::RestPointer(window, where);
  TestApp::PumpUntilIdle();
  return ShownToolTip();
}

std::string TestInput::ShownToolTip()
{
  return QtEventInjector::ShownToolTip();
}

void TestInput::MouseUp(BWindow* window, BPoint where, uint32 button)
{
  QtEventInjector::Mouse(window, B_MOUSE_UP, where, button, 0, 0);
  TestApp::PumpUntilIdle();
}

void TestInput::Drag(BWindow* window, BPoint from, BPoint to, int32 steps, uint32 modifiers)
{
  // With fewer than one step the loop would send no move at all.
  steps = steps < 1 ? 1 : steps;
  QtEventInjector::Mouse(window, B_MOUSE_DOWN, from, B_PRIMARY_MOUSE_BUTTON, B_PRIMARY_MOUSE_BUTTON,
                         modifiers);
  for (int32 i = 1; i <= steps; i++) {
    // From x 10 to x 60 in 5 steps the moves land on 20, 30, 40, 50 and 60, so the last one is
    // already at the release point.
    BPoint at(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    QtEventInjector::Mouse(window, B_MOUSE_MOVED, at, 0, B_PRIMARY_MOUSE_BUTTON, modifiers);
  }
  QtEventInjector::Mouse(window, B_MOUSE_UP, to, B_PRIMARY_MOUSE_BUTTON, 0, modifiers);
  TestApp::PumpUntilIdle();
}

namespace {
uint32 sHeld = 0;
modifiers_hook sDisplayHook = nullptr;
bool sHolding = false;

uint32 held_modifiers()
{
  return sHeld;
}
} // namespace

void TestInput::HoldModifiers(uint32 modifiers)
{
  // The display's hook is saved only on the first hold. A second call while holding would save
  // held_modifiers itself, and ReleaseModifiers could not bring the display's hook back.
  if (!sHolding) {
    sDisplayHook = get_modifiers_hook();
    sHolding = true;
  }
  sHeld = modifiers;
  set_modifiers_hook(&held_modifiers);
}

void TestInput::ReleaseModifiers()
{
  if (sHolding)
    set_modifiers_hook(sDisplayHook);
  sHolding = false;
  sHeld = 0;
}

void TestInput::CloseBox(BWindow* window)
{
  QtEventInjector::CloseBox(window);
  TestApp::PumpUntilIdle();
}

void TestInput::Resize(BWindow* window, int32 width, int32 height)
{
  QtEventInjector::Resize(window, width, height);
  TestApp::PumpUntilIdle();
}

void TestInput::DropFiles(BWindow* window, BPoint where, const std::vector<std::string>& paths)
{
  // The null text pointer marks a drop of files; DropText passes no paths and a pointer to its
  // text.
  QtEventInjector::Drop(window, where, paths, nullptr);
  TestApp::PumpUntilIdle();
}

void TestInput::DropText(BWindow* window, BPoint where, const std::string& text)
{
  QtEventInjector::Drop(window, where, {}, &text);
  TestApp::PumpUntilIdle();
}

bool TestInput::DropDragged(BWindow* window, BPoint where)
{
  bool dropped = QtEventInjector::DropDragged(window, where);
  TestApp::PumpUntilIdle();
  return dropped;
}

void TestInput::Preedit(BWindow* window, const std::string& text, int32 caret)
{
  QtEventInjector::InputMethod(window, text, caret, std::string());
  TestApp::PumpUntilIdle();
}

void TestInput::Commit(BWindow* window, const std::string& text)
{
  QtEventInjector::InputMethod(window, std::string(), -1, text);
  TestApp::PumpUntilIdle();
}

void TestInput::CancelInputMethod(BWindow* window)
{
  QtEventInjector::InputMethod(window, std::string(), -1, std::string());
  TestApp::PumpUntilIdle();
}

bool TestInput::InputMethodEnabled(BWindow* window)
{
  // Pumped before asking, since messages still waiting may change the answer.
  TestApp::PumpUntilIdle();
  return QtEventInjector::InputMethodEnabled(window);
}
