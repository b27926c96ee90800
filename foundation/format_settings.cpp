/*
 * Holds the shared settings, built on first use with their defaults.
 */
#include "foundation/format_settings.h"

namespace zv {

FormatSettings& ProcessFormatSettings() {
  static FormatSettings settings;
  return settings;
}

}  // namespace zv
