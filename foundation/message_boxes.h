// Message boxes: the one way the data layer tells a user something or asks a yes/no question.
// Each box either shows a modal dialog with Icelandic captions (platform/message_dialog.h) or,
// when nobody can answer, answers or fails by the process-wide switches below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message_dialog.h"

namespace zv {

// ---- Process-wide switches: off at start-up, meant to be set once by a hosting program ------
// Answer every box at once without showing it.
extern bool _zvCreateRunMsgDialogCancelAll;
// Running as a scheduled job: every box is logged and raised as an Exception with its text.
extern bool IszvRunAsScheduled;
// Running inside a service: boxes go to OnRunMsgDialog and answer OK.
extern bool IsRunInControlCenterService;
extern std::function<void(const std::string& text, TMsgDlgType type)> OnRunMsgDialog;
// Called with the text after an error box was shown.
extern std::function<void(const std::string& text)> OnLogErrorMessage;
// Dialogs stay on top of other windows.
extern bool _zvCreateRunMsgDialogStayOnTop;

// Builds, but does not show, the dialog: Icelandic caption by type and Icelandic button captions,
// the default button active. The caller owns it.
std::unique_ptr<TMessageDialog> zvCreateMessageDialog(std::string_view text, TMsgDlgType type,
                                                      TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

// Shows a box by the switches and answers its modal result. As a scheduled job it throws
// Exception(text) instead; errors of the dialog itself pass to the caller.
TModalResult zvCreateRunMsgDialog(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons,
                                  TMsgDlgBtn defaultButton);

TModalResult ErmEx(std::string_view s);
TModalResult Erm(std::string_view s);
TModalResult ErrorBoxEx(std::string_view s);
TModalResult ErrorBox(std::string_view s);
TModalResult WarningBoxEx(std::string_view s, bool showCancel, bool defaultCancel);
TModalResult WarningBox(std::string_view s, bool showCancel = false);
TModalResult InformationBoxEx(std::string_view s);
TModalResult InformationBox(std::string_view s);
TModalResult QuestionBoxEx(std::string_view s, bool defaultNo, bool showYesToAll, bool showCancel, bool showNoToAll);
TModalResult QuestionBox(std::string_view s, bool defaultNo = false, bool showYesToAll = false, bool showCancel = false);

// Whether an exception is being handled at the moment of the call.
bool ExceptionON();
// An error box with the current exception's message, a line feed and `extraMessage` (just
// `extraMessage` outside a handler).
TModalResult ExceptionErrorBox(std::string_view extraMessage);

}  // namespace zv
