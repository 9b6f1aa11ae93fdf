#include "TestAlerts.h"

#include <deque>
#include <map>

#include "Alert.h"
#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "QtEventInjector.h"

namespace {

// A button by its index or label, or a key.
struct Answer {
  int32 index = -1;
  std::string label;
  char key = 0;
};
std::deque<Answer> sAnswers;
std::vector<AlertRecord> sRecords;
std::deque<std::function<void()>> sWhileOpen;
// The open alerts: their records, and a number of their own (an alert's address may
// be the next one's).
struct Opened {
  size_t record;
  uint64 serial;
};
std::map<BAlert*, Opened> sOpen;
uint64 sSerial = 0;

bool still_open(BAlert* alert, uint64 serial)
{
  auto found = sOpen.find(alert);
  return found != sOpen.end() && found->second.serial == serial;
}

// The action waiting for the next alert, or nothing.
std::function<void()> take_while_open()
{
  // An empty action instead of a null one lets the callers run it without a check.
  if (sWhileOpen.empty())
    return [] {};
  std::function<void()> action = std::move(sWhileOpen.front());
  sWhileOpen.pop_front();
  return action;
}

void click(BAlert* alert, int32 index)
{
  BRect frame = alert->ButtonFrame(index);
  BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  QtEventInjector::Mouse(alert, B_MOUSE_DOWN, center, B_PRIMARY_MOUSE_BUTTON,
                         B_PRIMARY_MOUSE_BUTTON, 0);
  QtEventInjector::Mouse(alert, B_MOUSE_UP, center, B_PRIMARY_MOUSE_BUTTON, 0, 0);
}

// Gives the open alert its next answer, a moment later, so that the other windows
// work while it is open. A key that leaves the alert open (Tab, or Escape without a
// cancel button) is followed by the next answer, on the same alert.
void answer(BAlert* alert, std::function<void()> action)
{
  const uint64 serial = sOpen[alert].serial;
  Answer next{alert->DefaultIndex(), std::string(), 0};
  if (sAnswers.empty()) {
    sRecords[sOpen[alert].record].expected = false;
  } else {
    next = sAnswers.front();
    sAnswers.pop_front();
  }
  for (int32 i = 0; i < alert->CountButtons() && !next.label.empty(); i++) {
    if (next.label == alert->ButtonLabel(i))
      next.index = i;
  }
  if (!next.label.empty() && next.index < 0) {
    // No such button: counted as unexpected, answered as a person would by default.
    sRecords[sOpen[alert].record].expected = false;
    next.index = alert->DefaultIndex();
  }
  QtEventInjector::After(20, [alert, serial, next, action = std::move(action)] {
    action();
    if (!still_open(alert, serial))
      return;
    if (next.key == 0) {
      click(alert, next.index);
      return;
    }
    QtEventInjector::Key(alert, std::string(1, next.key), 0);
    QtEventInjector::After(30, [alert, serial] {
      if (still_open(alert, serial))
        answer(alert, [] {});
    });
  });
}

void observe(BAlert* alert)
{
  AlertRecord record;
  record.title = alert->Title();
  record.text = alert->Text();
  for (int32 i = 0; i < alert->CountButtons(); i++)
    record.buttons.emplace_back(alert->ButtonLabel(i));
  sRecords.push_back(record);
  sOpen[alert] = Opened{sRecords.size() - 1, ++sSerial};
  answer(alert, take_while_open());
}

void observe_answer(BAlert* alert, int32 choice)
{
  auto found = sOpen.find(alert);
  if (found == sOpen.end())
    return;
  sRecords[found->second.record].answer = choice;
  sOpen.erase(found);
}

} // namespace

void TestAlerts::Install()
{
  set_alert_observer(&observe);
  set_alert_answer_observer(&observe_answer);
}

void TestAlerts::AnswerNext(const std::vector<int32>& buttonIndexes)
{
  for (int32 index : buttonIndexes)
    sAnswers.push_back(Answer{index, std::string(), 0});
}

void TestAlerts::AnswerNextWith(const std::vector<std::string>& buttonLabels)
{
  for (const std::string& label : buttonLabels)
    sAnswers.push_back(Answer{-1, label, 0});
}

void TestAlerts::WhileNextIsOpen(std::function<void()> action)
{
  sWhileOpen.push_back(std::move(action));
}

void TestAlerts::AnswerNextWithKey(uint32 key)
{
  sAnswers.push_back(Answer{-1, std::string(), static_cast<char>(key)});
}

const std::vector<AlertRecord>& TestAlerts::Records()
{
  // The reference shows later alerts too, and Clear empties what it refers to.
  return sRecords;
}

int32 TestAlerts::CountUnexpected()
{
  int32 count = 0;
  for (const AlertRecord& record : sRecords)
    count += record.expected ? 0 : 1;
  return count;
}

void TestAlerts::Clear()
{
  sRecords.clear();
  sAnswers.clear();
  sWhileOpen.clear();
  sOpen.clear();
}
