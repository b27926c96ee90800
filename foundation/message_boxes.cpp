/*
 * Every helper box ends in one call of zvCreateRunMsgDialog, which tries four ways in a fixed
 * order: an automatic answer, log and throw for a scheduled job, the service callback, and last a
 * real modal dialog. The first way that applies ends the call. The choice rests on global
 * variables that are read afresh on each call without locking, so they have to be set before boxes
 * are raised from other threads. ExceptionErrorBox depends on its caller's context as well, since
 * it takes text from the exception being handled.
 */
#include "foundation/message_boxes.h"

#include <exception>

#include "foundation/exception.h"
#include "foundation/log_session.h"
#include "foundation/user_texts.h"

namespace zv {

// Tested before the two modes below, so with this on a scheduled job neither logs nor throws.
bool _zvCreateRunMsgDialogCancelAll = false;
bool IszvRunAsScheduled = false;
bool IsRunInControlCenterService = false;
// May be left empty: the call is then skipped and the box still answers mrOk.
std::function<void(const std::string&, TMsgDlgType)> OnRunMsgDialog;
std::function<void(const std::string&)> OnLogErrorMessage;
bool _zvCreateRunMsgDialogStayOnTop = false;

namespace {

// Callers name the default button as a TMsgDlgBtn, while the dialog's buttons carry a modal
// result, so this makes the two comparable. A value outside the list gives mrNone.
TModalResult ResultOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
  }
  return mrNone;
}

}  // namespace

std::unique_ptr<TMessageDialog> zvCreateMessageDialog(std::string_view text, TMsgDlgType type,
                                                      TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
  auto dlg = std::make_unique<TMessageDialog>(std::string(text), type, buttons);
  dlg->HelpContext = 0;
  dlg->HelpFile.clear();
  switch (type) {
    case mtWarning: dlg->Caption = zvFormatString("Viðvörun", {}, 3013035); break;
    case mtError:
      dlg->Caption = zvFormatString("Villa", {}, 3013037);
      dlg->Beep = true;
      break;
    case mtInformation: dlg->Caption = zvFormatString("Upplýsingar", {}, 3013039); break;
    case mtConfirmation: dlg->Caption = zvFormatString("Staðfesting", {}, 3038623); break;
    default: break;
  }
  TModalResult active = ResultOf(defaultButton);
  for (size_t i = 0; i < dlg->Buttons.size(); ++i) {
    TDialogButton& b = dlg->Buttons[i];
    switch (b.ModalResult) {
      case mrOk: b.Caption = zvFormatString("Í lagi", {}, 3013036); break;
      case mrCancel: b.Caption = zvFormatString("Hætta við", {}, 3013044); break;
      case mrYes: b.Caption = zvFormatString("&Já", {}, 3013041); break;
      case mrNo: b.Caption = zvFormatString("&Nei", {}, 3013043); break;
      case mrNoToAll: b.Caption = LNG_Translate("Nei við öllu", {}); break;
      case mrYesToAll: b.Caption = zvFormatString("Já við öllu", {}, 3013042); break;
      // This continues the loop, not just the switch: a button with any other result, such as
      // mrRetry or mrClose, keeps its caption and skips the ActiveButton test below, even if it is
      // the default.
      default: continue;
    }
    if (b.ModalResult == active) dlg->ActiveButton = static_cast<int>(i);
  }
  dlg->StayOnTop = _zvCreateRunMsgDialogStayOnTop;
  return dlg;
}

TModalResult zvCreateRunMsgDialog(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons,
                                  TMsgDlgBtn defaultButton) {
  // The order of the tests decides the answer and the default button plays no part: Yes, No and
  // Cancel give mrNo, OK and Cancel give mrCancel, OK alone gives mrOk.
  if (_zvCreateRunMsgDialogCancelAll) {
    if (buttons & mbNo) return mrNo;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbYesToAll) return mrYesToAll;
    if (buttons & mbNoToAll) return mrNoToAll;
    return mrOk;
  }
  if (IszvRunAsScheduled) {
    switch (type) {
      case mtWarning: MainLogSession().LogWarning(text); break;
      case mtError: MainLogSession().LogError(text); break;
      default: MainLogSession().LogMessage(text); break;
    }
    // Logging has to come before this, as the throw leaves the function and no caller gets an
    // answer, not even for a question.
    throw Exception(std::string(text));
  }
  if (IsRunInControlCenterService) {
    if (OnRunMsgDialog) OnRunMsgDialog(std::string(text), type);
    // A question also gets mrOk here, which is neither mrYes nor mrNo, so callers must expect a
    // result that was not among their buttons.
    return mrOk;
  }
  TModalResult answer;
  {
    // The inner block destroys the dialog before OnLogErrorMessage runs. If ShowModal throws, the
    // callback is not reached.
    std::unique_ptr<TMessageDialog> dlg = zvCreateMessageDialog(text, type, buttons, defaultButton);
    answer = dlg->ShowModal();
  }
  if (type == mtError && OnLogErrorMessage) OnLogErrorMessage(std::string(text));
  return answer;
}

TModalResult ErmEx(std::string_view s) { return zvCreateRunMsgDialog(s, mtError, mbOK, mbOK); }
TModalResult Erm(std::string_view s) { return ErmEx(s); }
TModalResult ErrorBoxEx(std::string_view s) { return ErmEx(s); }
TModalResult ErrorBox(std::string_view s) { return ErmEx(s); }

TModalResult WarningBoxEx(std::string_view s, bool showCancel, bool defaultCancel) {
  TMsgDlgButtons buttons = showCancel ? (mbOK | mbCancel) : mbOK;
  // defaultCancel counts only together with showCancel; otherwise the default would name a button
  // that the dialog lacks.
  return zvCreateRunMsgDialog(s, mtWarning, buttons, showCancel && defaultCancel ? mbCancel : mbOK);
}
TModalResult WarningBox(std::string_view s, bool showCancel) { return WarningBoxEx(s, showCancel, false); }

TModalResult InformationBoxEx(std::string_view s) { return zvCreateRunMsgDialog(s, mtInformation, mbOK, mbOK); }
TModalResult InformationBox(std::string_view s) { return InformationBoxEx(s); }

// Yes and No are offered whatever the flags, so the automatic answer to a question is mrNo even
// when defaultNo is false.
TModalResult QuestionBoxEx(std::string_view s, bool defaultNo, bool showYesToAll, bool showCancel, bool showNoToAll) {
  TMsgDlgButtons buttons = mbYes | mbNo;
  if (showYesToAll) buttons |= mbYesToAll;
  if (showCancel) buttons |= mbCancel;
  if (showNoToAll) buttons |= mbNoToAll;
  return zvCreateRunMsgDialog(s, mtConfirmation, buttons, defaultNo ? mbNo : mbYes);
}
TModalResult QuestionBox(std::string_view s, bool defaultNo, bool showYesToAll, bool showCancel) {
  return QuestionBoxEx(s, defaultNo, showYesToAll, showCancel, false);
}

bool ExceptionON() { return std::current_exception() != nullptr; }

// Rethrowing is the way to reach what() from an exception_ptr. "Disk full" with the extra message
// "Saving" gives "Disk full", a line feed and "Saving"; an exception not derived from
// std::exception leaves the extra message alone.
TModalResult ExceptionErrorBox(std::string_view extraMessage) {
  std::string text(extraMessage);
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      text = std::string(ex.what()) + "\n" + text;
    } catch (...) {
    }
  }
  // Stays outside the try block, because for a scheduled job this call throws and the catch-all
  // above would swallow it.
  return ErrorBoxEx(text);
}

}  // namespace zv
