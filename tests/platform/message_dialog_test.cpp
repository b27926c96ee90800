#include "platform/message_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace zv {
namespace {

// Runs the console prompt with `input` as standard input.
TModalResult PromptWith(const TMessageDialog& d, const std::string& input) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  if (write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) throw std::runtime_error("w");
  close(fds[1]);
  int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  clearerr(stdin);
  struct Restore {
    int fd;
    ~Restore() {
      dup2(fd, 0);
      close(fd);
      clearerr(stdin);
    }
  } restore{saved};
  return ConsolePrompt(d);
}

TEST(MessageDialog, ButtonsInPlatformOrder) {
  TMessageDialog d("Text", mtConfirmation, mbCancel | mbNo | mbYes);
  ASSERT_EQ(d.Buttons.size(), 3u);
  EXPECT_EQ(d.Buttons[0].ModalResult, mrYes);
  EXPECT_EQ(d.Buttons[1].ModalResult, mrNo);
  EXPECT_EQ(d.Buttons[2].ModalResult, mrCancel);
  EXPECT_EQ(d.Caption, "Confirm");
}

TEST(MessageDialog, ConsolePromptAnswers) {
  TMessageDialog d("Eyða?", mtConfirmation, mbYes | mbNo | mbCancel);
  d.Buttons[0].Caption = "&Já";
  d.Buttons[1].Caption = "&Nei";
  d.ActiveButton = 1;
  EXPECT_EQ(PromptWith(d, "\n"), mrNo);          // empty line: the active button
  EXPECT_EQ(PromptWith(d, "j\n"), mrYes);        // access key
  EXPECT_EQ(PromptWith(d, "x\n9\n3\n"), mrCancel);  // bad answers are asked again
  EXPECT_THROW(PromptWith(d, ""), std::runtime_error);  // closed input
}

TEST(MessageDialog, PrompterCanBeReplaced) {
  SetDialogPrompter([](const TMessageDialog& d) { return d.Buttons.back().ModalResult; });
  TMessageDialog d("x", mtWarning, mbOK | mbCancel);
  EXPECT_EQ(d.ShowModal(), mrCancel);
  SetDialogPrompter(nullptr);
}

}  // namespace
}  // namespace zv
