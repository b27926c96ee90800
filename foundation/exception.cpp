// Out-of-line destructors give the exception classes one home for their type information, so that
// a throw in one layer is caught by type in another.
#include "foundation/exception.h"

namespace zv {

Exception::~Exception() = default;
EConvertError::~EConvertError() = default;

}  // namespace zv
