// The side of the customer file and the prospects that a person's post writes through: the
// persons register tells them a person is writing, so that their own posts do not write the
// person back (a second row of the same number) or refresh the person that is writing.
#pragma once

#include <cstdint>

namespace zv {

// A table that a person row writes (customers, prospects). For the length of the write it is
// told that a person is writing it, so that its own post writes nothing back to the persons
// register, and the writing person's RecordId (0: none). Used on the thread of its database.
class TGePersonWriteTarget {
public:
  virtual ~TGePersonWriteTarget() = default;
  virtual void SetLinkToGePerson(bool value) = 0;
  virtual void SetGePersonRecordId(int32_t recordId) { (void)recordId; }
};

}  // namespace zv
