#pragma once

// The enumerated types of every enumeration key (TComboBox_ plus a name), whose members (mostly
// _cb plus a name) are the value numbers that business code compares field values with. Kept out
// of combo_values.h so that only code that names members pays for parsing them.

#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0300_0399.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"
