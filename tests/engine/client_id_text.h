#pragma once

#include <string>

#include "engine/client_id.h"

namespace zv::testing {

// The two letters of a client id, as the tests compare them.
inline std::string ClientIdLetters(const TTableClientID& id) {
  return std::string(id.ServiceAgentID, 2);
}

}  // namespace zv::testing
