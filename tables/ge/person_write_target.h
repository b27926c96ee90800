// The side of the customer file that a subscriber's post writes through: the persons register
// tells it which person is writing, so that the refresh of the persons following the customer,
// which its post runs, leaves that person alone.
#pragma once

#include <cstdint>

namespace zv {

// A table that a person row writes, told the writing person's RecordId (0: none) for the length
// of the write. Used on the thread of its database.
class TGePersonWriteTarget {
public:
  virtual ~TGePersonWriteTarget() = default;
  virtual void SetGePersonRecordId(int32_t recordId) = 0;
};

}  // namespace zv
