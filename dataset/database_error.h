// The dataset framework's error: raised by fields and datasets of the framework itself. The
// engine's own error derives from it.
#pragma once

#include "foundation/exception.h"

namespace zv {

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
  ~EDatabaseError() override;
};

}  // namespace zv
