// Hands a file to the desktop's opener, the program that opens a file with the application
// associated with its type. The file name travels as one element of the program's argument list,
// never through a command interpreter, so no file name can become a command.
#pragma once

#include <string>

namespace zv {

// Sets the opener program (found on PATH when it has no slash); "xdg-open" until set. For hosts
// and tests; main thread, before OpenWithDesktop is used.
void SetDesktopOpener(std::string program);

// Opens the file with the working folder given (empty: the current one) and waits for the opener
// to hand it over. Answers in the platform shell's terms: above 32 success; 2 the file was not
// found; 3 its folder was not found; 5 access denied; 8 out of memory; 27 the opener could not be
// run or found no application for the file. Never throws.
int OpenWithDesktop(const std::string& file, const std::string& workFolder);

}  // namespace zv
