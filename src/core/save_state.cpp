/*
 * Registers the SaveState fields for reflection by walking ForEachSaveField.
 */
#include "core/save_state.h"

namespace rw {

RW_STRUCT(SaveState) {
    ForEachSaveField([&t](const char* name, auto member) { t.Field(name, member); });
}

}  // namespace rw
