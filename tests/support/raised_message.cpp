/*
 * Turns what the work throws into text; zv::Exception is caught first, so its Message wins over
 * what().
 */
#include "tests/support/raised_message.h"

#include <exception>

#include "foundation/exception.h"

namespace zv::test {

std::string RaisedMessage(const std::function<void()>& work, std::string_view whenNothing) {
  try {
    work();
  } catch (const Exception& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string(whenNothing);
}

}  // namespace zv::test
