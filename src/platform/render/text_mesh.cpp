/*
 * Lists the TextMesh fields for reflection under their own names, and ties the sorting layer to
 * the layer names.
 */
#include "platform/render/text_mesh.h"

#include "platform/reflect.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

RW_COMPONENT(TextMesh) {
    RW_FIELD(text);
    RW_FIELD(characterSize);
    RW_FIELD(color);
    RW_FIELD(anchor);
    RW_FIELD(alignment);
    RW_FIELD(richText);
    RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames);
    RW_FIELD(sortingOrder);
}

}  // namespace rw
