/*
 * Tests how message boxes are answered in the different run modes. A box can be answered from its
 * buttons without being shown, logged and raised as an exception in a scheduled run, passed to a
 * hook in a service run, or shown through an installed prompter. The modes are global switches, so
 * each test sets the ones it needs and the fixture clears them. Box texts, captions, default
 * buttons and the error-log hook are checked along the way.
 */
#include "foundation/message_boxes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/exception.h"
#include "foundation/log_session.h"

namespace zv {
namespace {

class MessageBoxes : public ::testing::Test {
protected:
  // Hooks and prompters installed by the tests capture local variables by reference, so they must
  // be gone before the next test calls them.
  void TearDown() override {
    _zvCreateRunMsgDialogCancelAll = false;
    IszvRunAsScheduled = false;
    IsRunInControlCenterService = false;
    OnRunMsgDialog = nullptr;
    OnLogErrorMessage = nullptr;
    _zvCreateRunMsgDialogStayOnTop = false;
    SetDialogPrompter(nullptr);
  }
};

TEST_F(MessageBoxes, CancelAllAnswersByTheButtons) {
  _zvCreateRunMsgDialogCancelAll = true;
  // Throws if a dialog is shown at all, which proves that the answers below come from the buttons
  // alone.
  SetDialogPrompter([](const TMessageDialog&) -> TModalResult { throw std::logic_error("shown"); });
  EXPECT_EQ(QuestionBox("?"), mrNo);
  EXPECT_EQ(QuestionBoxEx("?", false, true, true, true), mrNo);
  EXPECT_EQ(WarningBox("!", true), mrCancel);
  EXPECT_EQ(InformationBox("i"), mrOk);
  EXPECT_EQ(ErrorBox("e"), mrOk);
  // The to-all buttons win over OK, and in the last case Yes wins over Cancel.
  EXPECT_EQ(zvCreateRunMsgDialog("x", mtCustom, mbOK | mbYesToAll, mbOK), mrYesToAll);
  EXPECT_EQ(zvCreateRunMsgDialog("x", mtCustom, mbOK | mbNoToAll, mbOK), mrNoToAll);
  EXPECT_EQ(zvCreateRunMsgDialog("x", mtCustom, mbYes | mbCancel, mbOK), mrYes);
}

TEST_F(MessageBoxes, ScheduledRunLogsAndRaises) {
  std::string logFile = ::testing::TempDir() + "boxes_log.txt";
  // The log is opened for appending, so lines from an earlier run could otherwise satisfy the
  // checks.
  std::remove(logFile.c_str());
  MainLogSession().SetConnections("file(filename=" + logFile + ", append=true)");
  MainLogSession().SetEnabled(true);
  IszvRunAsScheduled = true;
  try {
    ErmEx("Villa í bókun");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The text shown to a user in an interactive run becomes the exception message here.
    EXPECT_EQ(e.Message, "Villa í bókun");
  }
  EXPECT_THROW(QuestionBox("Halda áfram?"), Exception);
  EXPECT_THROW(WarningBox("Aðvörun"), Exception);
  // The main log is shared by the whole process, so it is detached before the file is read and
  // removed.
  MainLogSession().SetEnabled(false);
  MainLogSession().SetConnections("");
  std::ifstream f(logFile);
  std::stringstream ss;
  ss << f.rdbuf();
  // Returns the part of a log line that stands before the text, starting after the previous
  // newline; the kind of message is found there between tabs. A missing text gives an empty
  // string, which fails the checks.
  auto lineWith = [&](const std::string& text) {
    std::string all = ss.str();
    size_t at = all.find(text);
    if (at == std::string::npos) return std::string();
    size_t begin = all.rfind('\n', at);
    return all.substr(begin == std::string::npos ? 0 : begin + 1, at - (begin == std::string::npos ? 0 : begin + 1));
  };
  EXPECT_NE(lineWith("Villa í bókun").find("\tError\t"), std::string::npos) << ss.str();
  EXPECT_NE(lineWith("Halda áfram?").find("\tMessage\t"), std::string::npos) << ss.str();
  EXPECT_NE(lineWith("Aðvörun").find("\tWarning\t"), std::string::npos) << ss.str();
  std::remove(logFile.c_str());
}

TEST_F(MessageBoxes, ServiceModeAnswersOk) {
  IsRunInControlCenterService = true;
  // No hook is set yet, so the service run must cope without one and still answer OK.
  EXPECT_EQ(QuestionBox("?", true), mrOk);
  std::string seen;
  TMsgDlgType seenType = mtCustom;
  OnRunMsgDialog = [&](const std::string& text, TMsgDlgType type) {
    seen = text;
    seenType = type;
  };
  // Here the answer is OK even with a Cancel button, unlike the cancel-all mode, which gives
  // mrCancel for the same call.
  EXPECT_EQ(WarningBox("w", true), mrOk);
  EXPECT_EQ(seen, "w");
  EXPECT_EQ(seenType, mtWarning);
}

TEST_F(MessageBoxes, DialogHasIcelandicCaptionsAndDefault) {
  auto dlg = zvCreateMessageDialog("Eyða?", mtConfirmation, mbYes | mbNo | mbCancel | mbYesToAll | mbNoToAll, mbNo);
  EXPECT_EQ(dlg->Caption, "Staðfesting");
  std::vector<std::string> captions;
  for (const auto& b : dlg->Buttons) captions.push_back(b.Caption);
  // The buttons are passed as a bit mask, so the dialog decides their order: no-to-all precedes
  // yes-to-all although the call names them the other way round.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Já", "&Nei", "Hætta við", "Nei við öllu", "Já við öllu"}));
  // A negative index would turn into a huge one in the cast below, so the test stops here.
  ASSERT_GE(dlg->ActiveButton, 0);
  EXPECT_EQ(dlg->Buttons[static_cast<size_t>(dlg->ActiveButton)].Caption, "&Nei");

  auto err = zvCreateMessageDialog("x", mtError, mbOK, mbOK);
  EXPECT_EQ(err->Caption, "Villa");
  EXPECT_TRUE(err->Beep);
  EXPECT_EQ(err->Buttons[0].Caption, "Í lagi");
  EXPECT_EQ(zvCreateMessageDialog("x", mtWarning, mbOK, mbOK)->Caption, "Viðvörun");
  EXPECT_EQ(zvCreateMessageDialog("x", mtInformation, mbOK, mbOK)->Caption, "Upplýsingar");
  _zvCreateRunMsgDialogStayOnTop = true;
  EXPECT_TRUE(zvCreateMessageDialog("x", mtWarning, mbOK, mbOK)->StayOnTop);
}

TEST_F(MessageBoxes, ShownDialogAnswersAndErrorIsLogged) {
  std::string shownText;
  SetDialogPrompter([&](const TMessageDialog& d) {
    shownText = d.Text;
    // Answers as if the user accepted the default button, so the results below reveal which button
    // that was.
    return d.Buttons[static_cast<size_t>(d.ActiveButton)].ModalResult;
  });
  EXPECT_EQ(QuestionBox("Viltu?", true), mrNo);
  EXPECT_EQ(QuestionBox("Viltu?"), mrYes);
  EXPECT_EQ(WarningBoxEx("w", true, true), mrCancel);
  std::string logged;
  OnLogErrorMessage = [&](const std::string& t) { logged = t; };
  EXPECT_EQ(ErrorBox("bilun"), mrOk);
  EXPECT_EQ(logged, "bilun");
  logged.clear();
  InformationBox("upplýsing");
  // Only the error box reached the log hook; an information box leaves it untouched.
  EXPECT_EQ(logged, "");

  EXPECT_FALSE(ExceptionON());
  try {
    throw Exception("Grunnvilla");
  } catch (...) {
    EXPECT_TRUE(ExceptionON());
    ExceptionErrorBox("aukalega");
  }
  // Inside a handler the text of the current exception comes first, then the caller's text on a
  // new line; outside one the caller's text stands alone.
  EXPECT_EQ(shownText, "Grunnvilla\naukalega");
  ExceptionErrorBox("bara");
  EXPECT_EQ(shownText, "bara");

  SetDialogPrompter([](const TMessageDialog&) -> TModalResult { throw std::runtime_error("no console"); });
  // An exception thrown by the prompter reaches the caller unchanged.
  EXPECT_THROW(ErrorBox("x"), std::runtime_error);
}

}  // namespace
}  // namespace zv
