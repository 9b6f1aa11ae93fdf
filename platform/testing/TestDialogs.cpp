#include "TestDialogs.h"

#include <deque>

#include "DesktopDialogs.h"

namespace {

struct Answer {
  enum Kind { kSave, kPrint, kCancel };
  Kind kind = kCancel;
  std::string path;
};

std::deque<Answer> sAnswers;
std::vector<DialogRecord> sRecords;

// The answer for a dialog of this kind, or a cancel when none waits for it.
bool TakeAnswer(Answer::Kind kind, Answer* answer)
{
  // A waiting cancel fits both kinds. An answer of the other kind stays at the front: with a save
  // path waiting, a print dialog is cancelled and the path still serves the next save dialog. On
  // false the caller's answer keeps its default, kCancel.
  if (sAnswers.empty() ||
      (sAnswers.front().kind != kind && sAnswers.front().kind != Answer::kCancel))
    return false;
  *answer = sAnswers.front();
  sAnswers.pop_front();
  return true;
}

class StandInDialogs : public DialogBackend {
public:
  void AskSavePath(HostWindow*, const save_dialog_request& request,
                   std::function<void(const std::string& path)> done) override
  {
    DialogRecord record;
    record.kind = DialogRecord::kSave;
    record.title = request.title;
    record.directory = request.directory;
    record.name = request.name;
    Answer answer;
    record.expected = TakeAnswer(Answer::kSave, &answer);
    // Stored before done runs, so code called from done already finds this dialog in the records.
    sRecords.push_back(record);
    done(answer.kind == Answer::kSave ? answer.path : std::string());
  }

  void ShowPrintDialog(HostWindow*, const print_document& document,
                       std::function<void(status_t status)> done) override
  {
    DialogRecord record;
    record.kind = DialogRecord::kPrint;
    record.document = document;
    Answer answer;
    record.expected = TakeAnswer(Answer::kPrint, &answer);
    sRecords.push_back(record);
    if (answer.kind != Answer::kPrint) {
      done(B_CANCELED);
      return;
    }
    done(PrintToPdf(document, answer.path));
  }

  status_t PrintToPdf(const print_document& document, const std::string& path) override
  {
    return fDisplay != nullptr ? fDisplay->PrintToPdf(document, path) : B_NO_INIT;
  }

  // The display layer's dialogs, whose printing the stand-in uses.
  DialogBackend* fDisplay = nullptr;
};

StandInDialogs sStandIn;

} // namespace

void TestDialogs::Install()
{
  DialogBackend* current = dialog_backend();
  if (current == &sStandIn)
    return;
  sStandIn.fDisplay = current;
  set_dialog_backend(&sStandIn);
}

void TestDialogs::AnswerNextSave(const std::string& path)
{
  sAnswers.push_back({Answer::kSave, path});
}

void TestDialogs::PrintNextToPdf(const std::string& path)
{
  sAnswers.push_back({Answer::kPrint, path});
}

void TestDialogs::CancelNext()
{
  sAnswers.push_back({Answer::kCancel, std::string()});
}

const std::vector<DialogRecord>& TestDialogs::Records()
{
  return sRecords;
}

int32 TestDialogs::CountUnexpected()
{
  int32 count = 0;
  for (const DialogRecord& record : sRecords)
    count += record.expected ? 0 : 1;
  return count;
}

void TestDialogs::Clear()
{
  sAnswers.clear();
  sRecords.clear();
}
