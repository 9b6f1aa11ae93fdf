/*
 * Answers alerts in place of a user and keeps a record of each one. Install registers observe,
 * which takes the next queued answer, records the alert and schedules the injected key or click.
 * The queues and records are shared by the whole process, so answers must be queued before their
 * alert opens and Clear separates one test from the next.
 */
#include "TestAlerts.h"

#include <deque>

#include "Alert.h"
#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "QtEventInjector.h"

namespace {

// A button index, or a key when negative (-key).
std::deque<int32> sAnswers;
std::vector<AlertRecord> sRecords;
std::deque<std::function<void()>> sWhileOpen;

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

void observe(BAlert* alert)
{
  AlertRecord record;
  record.title = alert->Title();
  record.text = alert->Text();
  for (int32 i = 0; i < alert->CountButtons(); i++)
    record.buttons.emplace_back(alert->ButtonLabel(i));
  // With no answer queued the last button is pressed, so the alert still closes, and the record is
  // marked as unexpected.
  if (sAnswers.empty()) {
    record.answer = alert->CountButtons() - 1;
    record.expected = false;
  } else {
    record.answer = sAnswers.front();
    sAnswers.pop_front();
  }
  if (record.answer < 0) {
    char key = static_cast<char>(-record.answer);
    // The record holds a button index even for a key: 0 for Escape, otherwise the last button, so
    // 2 of three.
    record.answer = key == B_ESCAPE ? 0 : alert->CountButtons() - 1;
    sRecords.push_back(record);
    // The action is taken from its queue now, not when the delay ends, so it stays paired with
    // this alert. The alert is held by bare pointer and must still exist when the callback runs.
    QtEventInjector::After(20, [alert, key, action = take_while_open()] {
      action();
      QtEventInjector::Key(alert, std::string(1, key), 0);
    });
    return;
  }
  sRecords.push_back(record);
  BRect frame = alert->ButtonFrame(record.answer);
  BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  // A moment later, so that the other windows work while the alert is open.
  QtEventInjector::After(20, [alert, center, action = take_while_open()] {
    // Runs before the click, while the alert still waits for its answer.
    action();
    QtEventInjector::Mouse(alert, B_MOUSE_DOWN, center, B_PRIMARY_MOUSE_BUTTON,
                           B_PRIMARY_MOUSE_BUTTON, 0);
    QtEventInjector::Mouse(alert, B_MOUSE_UP, center, B_PRIMARY_MOUSE_BUTTON, 0, 0);
  });
}

} // namespace

void TestAlerts::Install()
{
  set_alert_observer(&observe);
}

void TestAlerts::AnswerNext(const std::vector<int32>& buttonIndexes)
{
  sAnswers.insert(sAnswers.end(), buttonIndexes.begin(), buttonIndexes.end());
}

void TestAlerts::WhileNextIsOpen(std::function<void()> action)
{
  sWhileOpen.push_back(std::move(action));
}

void TestAlerts::AnswerNextWithKey(uint32 key)
{
  sAnswers.push_back(-static_cast<int32>(key));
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
  // The observer stays installed; only the records and both queues are emptied.
  sRecords.clear();
  sAnswers.clear();
  sWhileOpen.clear();
}
