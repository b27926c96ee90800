// The down-payment record's operations.

#include "foundation/holders.h"

namespace zv {

void TDownPaymentRecord::Init() {
  RecordId = 0;
  DownPaymentList.reset();
}

void TDownPaymentRecord::Clear() {
  RecordId = 0;
  DownPaymentList.reset();
}

}  // namespace zv
