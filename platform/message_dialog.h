// The standard message dialog in place of a windowing framework's: a blocking console prompt that
// shows a caption, the text and the buttons, and answers the chosen button's modal result. The
// prompt reads and writes through a replaceable prompter, so that a host (or a test) can answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
  mbClose = 1u << 11,
};
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn

using TModalResult = uint16_t;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

// One button of a dialog: its modal result and caption ("&" marks the access key).
struct TDialogButton {
  TModalResult ModalResult = mrNone;
  std::string Caption;
};

// A dialog built but not yet shown; its creator owns it. Not thread-safe: one thread shows it.
class TMessageDialog {
public:
  // Buttons in the platform's order (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all,
  // Yes to all, Help, Close) with the platform's English captions, the caption of the type
  // ("Warning", "Error", "Information", "Confirm", the program's name for a custom box).
  TMessageDialog(std::string text, TMsgDlgType type, TMsgDlgButtons buttons);

  std::string Text;
  std::string Caption;
  TMsgDlgType DialogType;
  std::vector<TDialogButton> Buttons;
  int ActiveButton = -1;  // index into Buttons of the default, -1 for none
  bool StayOnTop = false;
  bool Beep = false;  // sound the terminal bell when shown
  int HelpContext = 0;
  std::string HelpFile;

  // Shows the dialog through the current prompter and answers the chosen modal result. Throws
  // std::runtime_error when no answer can be had (the console input is closed).
  TModalResult ShowModal();
};

// Shows a dialog and answers the modal result of the chosen button. The default prompter writes
// the dialog to standard error and reads the choice from standard input: the button's number,
// its access key, or an empty line for the active button.
using TDialogPrompter = std::function<TModalResult(const TMessageDialog&)>;
void SetDialogPrompter(TDialogPrompter prompter);  // empty restores the console prompter
TModalResult ConsolePrompt(const TMessageDialog& dialog);

}  // namespace zv
