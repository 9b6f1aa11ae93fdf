/*
 * Puts the host's questions and its failure alert through scripted answers and checks both what
 * the host returns and what the alert showed. Each round clears the records, queues one answer,
 * asks, lets the application go idle and then reads the record. The answer has to be queued before
 * the question, because the asking call returns only with an answer.
 */
#include "window/StorageHost.h"

#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>

#include <gtest/gtest.h>

#include "tests/support/FakeStorageHost.h"

namespace {

// Only the window parts; the alerts are the real ones.
using WindowlessHost = FakeStorageHost;

// Every question that can drop text, by each way a person answers it: Escape always
// keeps everything as it was, Enter never drops anything.
TEST(StorageHostAlerts, QuestionsByAnswersEscapeCancelsAndEnterLosesNothing)
{
  // The values are used as indexes into buttons and titles below, so the order here and in those
  // two arrays must stay the same.
  enum Question { kSave, kOutside, kDrop, kRevert };
  // The questions return two different enums and a bool; turning each result into a word lets one
  // table and one comparison serve them all.
  struct Case {
    Question question;
    const char* answer; // a button's label, or "Escape" / "Enter"
    const char* outcome;
  };
  const std::vector<Case> cases = {
      {kSave, "No", "discard"},
      {kSave, "Cancel", "cancel"},
      {kSave, "Yes", "save"},
      {kSave, "Escape", "cancel"},
      {kSave, "Enter", "save"},
      {kOutside, "Load Theirs", "load theirs"},
      {kOutside, "Cancel", "cancel"},
      {kOutside, "Keep Mine", "keep mine"},
      {kOutside, "Escape", "cancel"},
      {kOutside, "Enter", "keep mine"},
      {kDrop, "Discard Changes", "drop"},
      {kDrop, "Cancel", "keep"},
      {kDrop, "Escape", "keep"},
      {kDrop, "Enter", "keep"},
      {kRevert, "Revert", "drop"},
      {kRevert, "Cancel", "keep"},
      {kRevert, "Escape", "keep"},
      {kRevert, "Enter", "keep"},
  };
  const std::vector<std::string> buttons[] = {{"No", "Cancel", "Yes"},
                                              {"Load Theirs", "Cancel", "Keep Mine"},
                                              {"Discard Changes", "Cancel"},
                                              {"Revert", "Cancel"}};
  // The last two questions share a title, so it is their buttons that tell them apart in the
  // checks.
  const char* titles[] = {"Save File", "Changed", "Revert", "Revert"};
  WindowlessHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(titles[c.question]) + ": " + c.answer);
    // Clearing for each case is what makes a count of exactly one, and reading record 0, right on
    // every round.
    TestAlerts::Clear();
    // The two keys are sent as key presses, not as labels, so these rows test which button each
    // key leads to.
    if (std::string(c.answer) == "Escape")
      TestAlerts::AnswerNextWithKey(B_ESCAPE);
    else if (std::string(c.answer) == "Enter")
      TestAlerts::AnswerNextWithKey(B_ENTER);
    else
      TestAlerts::AnswerNextWith({c.answer});
    std::string outcome;
    switch (c.question) {
    case kSave: {
      const SaveAnswer answer = host.AskSaveChanges();
      outcome = answer == SaveAnswer::kDiscard ? "discard"
                : answer == SaveAnswer::kSave  ? "save"
                                               : "cancel";
      break;
    }
    case kOutside: {
      const OutsideAnswer answer = host.AskKeepMine("2026.pn");
      outcome = answer == OutsideAnswer::kLoadTheirs ? "load theirs"
                : answer == OutsideAnswer::kKeepMine ? "keep mine"
                                                     : "cancel";
      break;
    }
    case kDrop:
      outcome = host.AskDropChanges("2026.pn") ? "drop" : "keep";
      break;
    case kRevert:
      outcome = host.AskRevert("2026.pn") ? "drop" : "keep";
      break;
    }
    TestApp::PumpUntilIdle();
    EXPECT_EQ(outcome, c.outcome);
    // ASSERT stops here if there is no record, since the next lines read the first one.
    ASSERT_EQ(TestAlerts::Records().size(), 1u);
    EXPECT_EQ(TestAlerts::Records()[0].title, titles[c.question]);
    EXPECT_EQ(TestAlerts::Records()[0].buttons, buttons[c.question]);
    EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
  }
  // The records still hold the last case only, the revert question answered with Enter, so this is
  // that question's wording.
  EXPECT_EQ(TestAlerts::Records()[0].text,
            "Revert to the saved diary file 2026.pn and lose the changes?");
}

TEST(StorageHostAlerts, AFailureAlertHasOneButton)
{
  WindowlessHost host;
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  // The second argument comes out as the label of the single button; the alert's title stays
  // empty.
  host.Alert("no memory for text_run_array", "Cancel");
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].title, "");
  EXPECT_EQ(TestAlerts::Records()[0].text, "no memory for text_run_array");
  EXPECT_EQ(TestAlerts::Records()[0].buttons, (std::vector<std::string>{"Cancel"}));
}

} // namespace
