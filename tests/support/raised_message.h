// The words a piece of work raises, for tests that compare a refusal's message: one helper for
// every test program instead of a small try/catch in each file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zv::test {

// What a test's failure shows for work that raised nothing, where "" would hide the quiet case.
inline constexpr std::string_view kNothingRaised = "(nothing raised)";

// The message of what `work` raises (a zv::Exception's whole message, another exception's what());
// `whenNothing` when it returns normally. A file whose failures should name the quiet case passes
// its own text, e.g. "(nothing raised)".
std::string RaisedMessage(const std::function<void()>& work, std::string_view whenNothing = "");

// The same for exceptions of kind E only: another kind flies on and fails the test, so the test
// holds the kind as well as the words.
template <class E>
std::string RaisedMessageOf(const std::function<void()>& work, std::string_view whenNothing = "") {
  try {
    work();
  } catch (const E& e) {
    if constexpr (requires { e.Message; })
      return e.Message;
    else
      return e.what();
  }
  return std::string(whenNothing);
}

}  // namespace zv::test
