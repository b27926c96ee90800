// A record the record manager could not hand over because of its stored length, named in the
// error its get raises.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// After a get into `data` (`asked` bytes in, `answered` out) on the file `fileName`, whose records
// have `fixedSize` bytes before any variable part, that answered `status`: raises the same status 2
// naming the record when the record manager named one it could not hand over ("Færsla á stað N í
// FILE.DAT er skemmd: hún er styttri en færslur skrárinnar.", or "... lengri en ..."); else does
// nothing, and the caller raises its own error.
void RaiseIfDamagedRecordNamed(int16_t status, uint16_t asked, uint16_t answered, const uint8_t* data,
                               int fixedSize, const std::string& fileName);

}  // namespace zv
