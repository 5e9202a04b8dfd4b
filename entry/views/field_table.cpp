/*
 * Uses the enum value as row index, so rows must follow it.
 */
#include "entry/views/field_table.h"

namespace kelvo {

const FieldCheckInfo& FieldCheck(EntryField field) {
  return kFieldChecks[static_cast<std::size_t>(field)];
}

}  // namespace kelvo
