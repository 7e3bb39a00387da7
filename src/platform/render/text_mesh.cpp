#include "platform/render/text_mesh.h"

#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(TextMesh) {
    t.Field("text", &TextMesh::text);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("color", &TextMesh::color);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("richText", &TextMesh::richText);
    t.Field("sortingLayerName", &TextMesh::sortingLayerName);
    t.Field("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace rw
