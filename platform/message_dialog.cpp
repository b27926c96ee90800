/*
 * Builds message dialogs from a type and a set of button bits, and gets them answered by an
 * installed prompter or, without one, on the console. The constructor fills in caption and
 * buttons, which the creator may still change before ShowModal hands the dialog over. The prompter
 * is one process-wide value, so replacing it affects every later ShowModal call.
 */
#include "platform/message_dialog.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace zv {

namespace {

TDialogPrompter& Prompter() {
  // Being local, it is built at first use, so a prompter can be set even while other static
  // objects are being built.
  static TDialogPrompter prompter;
  return prompter;
}

std::string ProgramName() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<size_t>(n));
  // readlink adds no terminator, so the path is built from the returned length. Without a slash,
  // rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
  return path.substr(path.rfind('/') + 1);
}

// The caption without its access-key marker, and the key itself (0 when none).
std::string PlainCaption(const std::string& caption, char& key) {
  // "N&o to All" gives "No to All" with the key 'o', and "&&" gives a plain "&". A lone "&" at the
  // very end is kept as text.
  std::string out;
  key = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') {
        out.push_back('&');
        ++i;
        continue;
      }
      // The first marker wins. A byte from 0x80 up is only part of a UTF-8 letter and cannot serve
      // as a one-byte key.
      if (!key && static_cast<unsigned char>(caption[i + 1]) < 0x80) key = caption[i + 1];
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

TMessageDialog::TMessageDialog(std::string text, TMsgDlgType type, TMsgDlgButtons buttons)
    : Text(std::move(text)), DialogType(type) {
  switch (type) {
    case mtWarning: Caption = "Warning"; break;
    case mtError: Caption = "Error"; break;
    case mtInformation: Caption = "Information"; break;
    case mtConfirmation: Caption = "Confirm"; break;
    default: Caption = ProgramName(); break;
  }
  static const struct {
    TMsgDlgBtn button;
    TModalResult result;
    const char* caption;
  } kButtons[] = {
      {mbYes, mrYes, "&Yes"},          {mbNo, mrNo, "&No"},         {mbOK, mrOk, "OK"},
      {mbCancel, mrCancel, "Cancel"},  {mbAbort, mrAbort, "&Abort"}, {mbRetry, mrRetry, "&Retry"},
      {mbIgnore, mrIgnore, "&Ignore"}, {mbAll, mrAll, "&All"},       {mbNoToAll, mrNoToAll, "N&o to All"},
      {mbYesToAll, mrYesToAll, "Yes to &All"}, {mbHelp, mrHelp, "&Help"}, {mbClose, mrClose, "&Close"},
  };
  // The table's order decides the order of the buttons: mbCancel | mbNo shows No, then Cancel.
  for (const auto& b : kButtons)
    if (buttons & b.button) Buttons.push_back({b.result, b.caption});
}

TModalResult TMessageDialog::ShowModal() {
  if (Prompter()) return Prompter()(*this);
  return ConsolePrompt(*this);
}

void SetDialogPrompter(TDialogPrompter prompter) { Prompter() = std::move(prompter); }

TModalResult ConsolePrompt(const TMessageDialog& d) {
  std::FILE* out = stderr;
  if (d.Beep) std::fputc('\a', out);
  std::fprintf(out, "\n[%s]\n%s\n", d.Caption.c_str(), d.Text.c_str());
  std::vector<char> keys;
  for (size_t i = 0; i < d.Buttons.size(); ++i) {
    char key;
    std::string caption = PlainCaption(d.Buttons[i].Caption, key);
    // Kept in step with Buttons by index; 0 stands for no access key.
    keys.push_back(Lower(key));
    std::fprintf(out, "  %zu) %s%s\n", i + 1, caption.c_str(), static_cast<int>(i) == d.ActiveButton ? " *" : "");
  }
  for (;;) {
    std::fprintf(out, "> ");
    std::fflush(out);
    char line[256];
    if (!std::fgets(line, sizeof line, stdin)) throw std::runtime_error("No answer to the dialog: input is closed");
    // Without buttons, whatever line is entered closes the dialog.
    if (d.Buttons.empty()) return mrNone;
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (s.empty() && d.ActiveButton >= 0 && static_cast<size_t>(d.ActiveButton) < d.Buttons.size())
      return d.Buttons[static_cast<size_t>(d.ActiveButton)].ModalResult;
    if (s.size() == 1) {
      // The first match wins: with Abort and All both shown, "a" answers Abort.
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] && keys[i] == Lower(s[0])) return d.Buttons[i].ModalResult;
    }
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number from 1 to the button count. "2x" stops before its end and an
    // empty line gives 0, so both lead to a new prompt.
    if (end && *end == '\0' && n >= 1 && static_cast<size_t>(n) <= d.Buttons.size())
      return d.Buttons[static_cast<size_t>(n - 1)].ModalResult;
  }
}

}  // namespace zv
