// The payment messages of the standard online-banking services that the payment system's
// interface names. Their elements come with the standard's message types; until then they are
// empty messages that no adapter of this system takes.
#pragma once

#include "links/soap_registry.h"

namespace zv::iobs {

class Payment : public TRemotable {};
class Payment2 : public TRemotable {};
class Payments : public TRemotable {};
class PaymentsResult : public TRemotable {};

}  // namespace zv::iobs
