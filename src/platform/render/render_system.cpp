/*
 * Turns the active world components into one sorted draw list in canvas pixels. Walk clears the
 * lists, finds the main camera, then visits the enabled components of live objects and hands the
 * drawable ones to a Builder. The Builder's methods convert positions with ToCanvas, drop what
 * cannot be seen and append through Push. Items and depths grow in step, so the final sort can
 * order plain indices and then rearrange the items once. Items hold raw image pointers; text
 * pictures are kept alive by a separate list that lasts until the next walk.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/render/effects.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_mesh.h"

namespace rw {

namespace {

// A starting capacity, not a limit: the lists still grow when a frame needs more.
constexpr std::size_t kItemsReserved = 2048;

// Items whose bounding circle lies wholly outside the canvas are not drawn.
bool OffCanvas(glm::vec2 centre, float radius) {
    // This tests the circle's bounding square, so a circle just past a corner of the canvas may be
    // kept; that costs one unseen item and never loses a visible one.
    return centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > kCanvasWidth ||
           centre.y - radius > kCanvasHeight;
}

// Lives for one walk and borrows the system's lists by reference, so what it appends outlasts it.
// camPos already includes the camera's shake; ppu is canvas pixels per world unit.
struct Builder {
    const DataSet& data;
    const Camera* cam;
    glm::vec3 camPos{0.0f};
    float ppu = 108.0f;
    DrawList& out;
    // Entry i belongs to out.items[i]. Push keeps the two in step, so nothing else may append to
    // either.
    std::vector<float>& depth;  // z of each item, for the tie-break
    std::vector<std::shared_ptr<const Image>>& keep;
    std::uint64_t& sequence;

    glm::vec2 ToCanvas(const glm::vec3& w) const {
        // World y points up and canvas y down, hence the minus. With ppu 108, a point one unit
        // right of and one above the camera lands 108 pixels right of and 108 above the canvas
        // centre.
        return {kCanvasHalfWidth + (w.x - camPos.x) * ppu, kCanvasHalfHeight - (w.y - camPos.y) * ppu};
    }

    // `layer` is resolved once per component (SortingLayerIndex), not once per item.
    void Push(DrawItem it, float z, int layer, int order, const char* source) {
        it.sortingLayer = layer;
        it.sortingOrder = order;
        // Different for each item of a walk, so the sort never meets a tie it would have to break
        // by chance.
        it.sequence = sequence++;
        it.source = source;
        out.items.push_back(it);
        depth.push_back(z);
    }

    // True when the object is turned out of the screen's plane: its world rotation is more than a
    // turn about z.
    static bool Tilted(const Transform& t) {
        constexpr float kTilt = 1e-5f;
        const glm::quat r = t.rotation();
        // A pure turn about z has zero x and y parts in its quaternion, give or take rounding. A
        // half turn about y has y = 1 and so counts as tilted too.
        return std::abs(r.x) > kTilt || std::abs(r.y) > kTilt;
    }

    // A sprite turned out of the screen's plane (a circle standing toward someone) is drawn as its
    // picture's corners seen straight on: two triangles, foreshortened as the turn makes them.
    void TiltedSprite(const SpriteRenderer& sr, const SpriteAsset& s) {
        const Transform& t = sr.transform();
        const glm::vec2 size = s.WorldSize();
        // lo and hi are opposite corners measured from the pivot in world units: a 2 x 2 sprite
        // with pivot (0.5, 0) spans x -1..1 and y 0..2.
        glm::vec2 lo = -s.pivot * size;
        glm::vec2 hi = (glm::vec2(1.0f) - s.pivot) * size;
        // Mirroring flips about the pivot.
        if (sr.flipX) {
            // Swaps the sides of the corners while the texture coordinates below stay tied to
            // their corner index, and that mirrors the picture.
            lo.x = -lo.x;
            hi.x = -hi.x;
        }
        if (sr.flipY) {
            lo.y = -lo.y;
            hi.y = -hi.y;
        }
        // The order is top left, top right, bottom left, bottom right; the vertices built below
        // rely on it.
        const glm::vec3 corner[4] = {
            t.TransformPoint({lo.x, hi.y, 0.0f}), t.TransformPoint({hi.x, hi.y, 0.0f}),
            t.TransformPoint({lo.x, lo.y, 0.0f}), t.TransformPoint({hi.x, lo.y, 0.0f})};
        glm::vec2 at[4];
        glm::vec2 mid(0.0f);
        // ToCanvas ignores z, so the corners draw together by the turn alone, without perspective.
        // mid adds up to their average.
        for (int i = 0; i < 4; ++i) mid += (at[i] = ToCanvas(corner[i])) / 4.0f;
        float reach = 0.0f;
        for (const glm::vec2& p : at) reach = std::max(reach, glm::length(p - mid));
        // reach is the radius of the circle round mid that holds all four corners. It is zero when
        // they fall on one point, which leaves nothing to draw.
        if (reach <= 0.0f || OffCanvas(mid, reach)) return;
        const float iw = static_cast<float>(s.image->width), ih = static_cast<float>(s.image->height);
        // Texture coordinates are fractions of the whole image: a region at x = 16, 16 wide, in an
        // image 64 wide runs from 0.25 to 0.5.
        const float u0 = static_cast<float>(s.x) / iw, u1 = static_cast<float>(s.x + s.width) / iw;
        const float v0 = static_cast<float>(s.y) / ih, v1 = static_cast<float>(s.y + s.height) / ih;
        const DrawVertex tl{at[0], {u0, v0}, sr.color}, tr{at[1], {u1, v0}, sr.color};
        const DrawVertex bl{at[2], {u0, v1}, sr.color}, br{at[3], {u1, v1}, sr.color};
        DrawItem it;
        it.kind = DrawItem::Kind::Triangles;
        it.image = s.image.get();
        it.colour = sr.color;
        it.flatTint = sr.flatTint;
        // Taken before the insert, so that it names the first of the six vertices added next.
        it.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {tl, bl, tr, tr, bl, br});
        it.vertexCount = 6;
        // The depth is that of the picture's middle, which differs from the pivot's once the
        // sprite leans.
        const glm::vec3 centre = (corner[0] + corner[1] + corner[2] + corner[3]) / 4.0f;
        Push(it, centre.z, SortingLayerIndex(data, sr.sortingLayerName), sr.sortingOrder, "sprite");
    }

    void Sprite(const SpriteRenderer& sr) {
        const SpriteAsset* s = FindSprite(data, sr.sprite);
        // A fully transparent sprite goes with its rim, whose alpha is multiplied by this one
        // below.
        if (!s || sr.color.a <= 0.0f) return;
        const Transform& t = sr.transform();
        if (Tilted(t)) {
            TiltedSprite(sr, *s);
            return;
        }
        const glm::vec3 scale = t.lossyScale();
        const glm::vec2 size = s->WorldSize();
        // The object's position sits on the pivot; a mirrored sprite mirrors about it.
        glm::vec2 offset = (glm::vec2(0.5f) - s->pivot) * size;
        if (sr.flipX) offset.x = -offset.x;
        if (sr.flipY) offset.y = -offset.y;
        // offset leads from the pivot to the picture's middle in the object's own space: size 2 x
        // 2 with pivot (0.5, 0) gives (0, 1).
        const glm::vec3 centre = t.TransformPoint(glm::vec3(offset, 0.0f));
        DrawItem it;
        it.image = s->image.get();
        it.colour = sr.color;
        it.flatTint = sr.flatTint;
        it.src = {static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->width),
                  static_cast<float>(s->height)};
        // The size stays positive for a mirrored object; the sign of the scale comes back as a
        // flip below. A sprite one unit wide at x scale -2 and ppu 108 is 216 pixels wide.
        const glm::vec2 px = glm::abs(glm::vec2(scale)) * size * ppu;
        const glm::vec2 c = ToCanvas(centre);
        // Half the sum of the sides is never less than half the diagonal, so the circle covers the
        // rectangle at whatever angle it is turned.
        if (px.x <= 0.0f || px.y <= 0.0f || OffCanvas(c, 0.5f * (px.x + px.y))) return;
        // The rectangle before turning, centred on c; the turn is passed on separately.
        it.dst = {c.x - px.x / 2.0f, c.y - px.y / 2.0f, px.x, px.y};
        // A counterclockwise turn in the y-up world becomes a negative angle once y points down.
        it.rotation = -t.EulerZ();
        // The two mirrorings cancel: flipX together with a negative x scale comes out unflipped.
        it.flipX = sr.flipX != (scale.x < 0.0f);
        it.flipY = sr.flipY != (scale.y < 0.0f);
        const int layer = SortingLayerIndex(data, sr.sortingLayerName);
        if (sr.outline.a > 0.0f) {
            // The rim: the shape flat in the rim's colour, one art pixel out each way, under it.
            const glm::vec2 pixel =
                px / glm::vec2(static_cast<float>(s->width), static_cast<float>(s->height));
            DrawItem rim = it;
            rim.flatTint = true;
            rim.colour = sr.outline;
            // Makes the rim fade together with its sprite.
            rim.colour.a *= sr.color.a;
            const glm::vec2 steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const glm::vec2& d : steps) {
                // The shift is one art pixel at its drawn size: a sprite 16 pixels wide drawn 108
                // wide moves its rim by 6.75.
                rim.dst = {it.dst.x + d.x * pixel.x, it.dst.y + d.y * pixel.y, it.dst.w, it.dst.h};
                Push(rim, centre.z, layer, sr.sortingOrder, "sprite outline");
            }
        }
        // Pushed after the rims with the same layer, order and z, so only its higher sequence
        // number keeps it on top of them.
        Push(it, centre.z, layer, sr.sortingOrder, "sprite");
    }

    // A strip along canvas points with a width and colour at each; u runs 0..1 along it.
    void Ribbon(const std::vector<glm::vec2>& pts, const std::vector<float>& widths,
                const std::vector<glm::vec4>& colours, const SpriteAsset* tex, float z, int layer, int order,
                const char* source) {
        // widths and colours must hold at least as many entries as pts; widths are in canvas
        // pixels.
        const std::size_t n = pts.size();
        if (n < 2) return;
        float total = 0.0f;
        for (std::size_t i = 1; i < n; ++i) total += glm::length(pts[i] - pts[i - 1]);
        // total divides below, so a strip whose points all coincide has to stop here.
        if (total <= 0.0f) return;
        DrawItem it;
        it.kind = DrawItem::Kind::Triangles;
        it.image = tex ? tex->image.get() : nullptr;
        it.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
        const float u0 = tex ? static_cast<float>(tex->x) / tex->image->width : 0.0f;
        const float uw = tex ? static_cast<float>(tex->width) / tex->image->width : 1.0f;
        const float v0 = tex ? static_cast<float>(tex->y) / tex->image->height : 0.0f;
        const float vh = tex ? static_cast<float>(tex->height) / tex->image->height : 1.0f;
        // Scratch kept from frame to frame (drawing runs on the game thread only).
        static std::vector<DrawVertex> edge;
        // Each point yields two entries: the even one lies on the side of the normal, the odd one
        // opposite.
        edge.resize(2 * n);
        float run = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) run += glm::length(pts[i] - pts[i - 1]);
            // The direction runs from the previous point to the next, so both segments at a joint
            // share one normal and meet without a gap. At either end the clamped index leaves just
            // the one neighbour.
            const glm::vec2 d = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
            const float len = glm::length(d);
            // A path that doubles straight back (A, B, A) has zero length here at B, and dividing
            // by it would give NaN.
            const glm::vec2 normal = len > 0.0f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f, 1.0f);
            const glm::vec2 h = normal * (widths[i] * 0.5f);
            // u follows distance, not point count: 30 pixels into a strip of 120 is a quarter of
            // the region's width.
            const float u = u0 + uw * run / total;
            edge[2 * i] = {pts[i] + h, {u, v0}, colours[i]};
            edge[2 * i + 1] = {pts[i] - h, {u, v0 + vh}, colours[i]};
        }
        // One quad between neighbouring points, six vertices each: 3 points make 2 quads and 12
        // vertices.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const DrawVertex& a = edge[2 * i];
            const DrawVertex& b = edge[2 * i + 1];
            const DrawVertex& c = edge[2 * i + 2];
            const DrawVertex& d = edge[2 * i + 3];
            out.vertices.insert(out.vertices.end(), {a, b, c, c, b, d});
        }
        it.vertexCount = static_cast<std::uint32_t>(out.vertices.size()) - it.firstVertex;
        Push(it, z, layer, order, source);
    }

    void Line(const LineRenderer& lr) {
        const std::size_t n = lr.positions.size();
        // Also keeps along.back() below from reading an empty list.
        if (n < 2) return;
        static std::vector<glm::vec2> pts;
        static std::vector<float> widths, along;
        static std::vector<glm::vec4> colours;
        pts.resize(n);
        widths.resize(n);
        colours.resize(n);
        along.assign(n, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 w =
                lr.useWorldSpace ? lr.positions[i] : lr.transform().TransformPoint(lr.positions[i]);
            pts[i] = ToCanvas(w);
            if (i > 0) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
        }
        // With all points in one place, 1 avoids dividing by zero; Ribbon then drops the strip.
        const float total = along.back() > 0.0f ? along.back() : 1.0f;
        for (std::size_t i = 0; i < n; ++i) {
            // Points at 0, 10 and 40 pixels get f = 0, 0.25 and 1, so uneven spacing does not
            // distort the taper.
            const float f = along[i] / total;
            widths[i] = (lr.startWidth + (lr.endWidth - lr.startWidth) * f) * ppu;
            colours[i] = glm::mix(lr.startColor, lr.endColor, f);
        }
        Ribbon(pts, widths, colours, FindSprite(data, lr.texture), lr.transform().position().z,
               SortingLayerIndex(data, lr.sortingLayerName), lr.sortingOrder, "line");
    }

    void Trail(const TrailRenderer& tr, double now) {
        const auto& p = tr.points();
        static std::vector<glm::vec2> pts;
        static std::vector<float> widths;
        static std::vector<glm::vec4> colours;
        pts.clear();
        widths.clear();
        colours.clear();
        // Newest first: the head is the start of the trail.
        auto add = [&](const glm::vec3& w, double born) {
            // Width and colour follow a point's age, not its distance: with time = 2, a point born
            // half a second ago has f = 0.25. A time of zero or less gives every point the end
            // look.
            const float f =
                tr.time > 0.0f ? std::clamp(static_cast<float>((now - born) / tr.time), 0.0f, 1.0f) : 1.0f;
            pts.push_back(ToCanvas(w));
            widths.push_back((tr.startWidth + (tr.endWidth - tr.startWidth) * f) * ppu);
            colours.push_back(glm::mix(tr.startColor, tr.endColor, f));
        };
        // Joins the strip to the object itself, with age 0 and so the start width and colour. Once
        // emitting stops, only the recorded points remain.
        if (tr.emitting) add(tr.transform().position(), now);
        // Skips a point within a hundredth of a pixel of the last one added, such as a record made
        // where the head now stands; so short a segment would give an unreliable direction.
        for (auto it = p.rbegin(); it != p.rend(); ++it)
            if (pts.empty() || glm::length(ToCanvas(it->pos) - pts.back()) > 0.01f) add(it->pos, it->born);
        Ribbon(pts, widths, colours, FindSprite(data, tr.texture), tr.transform().position().z,
               SortingLayerIndex(data, tr.sortingLayerName), tr.sortingOrder, "trail");
    }

    void Particles(const ParticleSystem& ps) {
        // The sprite and layer are looked up once for the whole system. An unknown sprite does not
        // stop the drawing: its particles go out as items without an image.
        const SpriteAsset* s = FindSprite(data, ps.sprite);
        const int layer = SortingLayerIndex(data, ps.sortingLayerName);
        for (const auto& p : ps.particles()) {
            const float f = ps.lifetime > 0.0f ? std::clamp(p.age / ps.lifetime, 0.0f, 1.0f) : 1.0f;
            const float size = (ps.startSize + (ps.endSize - ps.startSize) * f) * ppu;
            const glm::vec2 c = ToCanvas(p.pos);
            // The full size serves as the radius, more than the half diagonal of about 0.71 x
            // size, so no visible particle is dropped.
            if (size <= 0.0f || OffCanvas(c, size)) continue;
            DrawItem it;
            it.colour = glm::mix(ps.startColor, ps.endColor, f);
            if (it.colour.a <= 0.0f) continue;
            if (s) {
                it.image = s->image.get();
                it.src = {static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->width),
                          static_cast<float>(s->height)};
            }
            it.dst = {c.x - size / 2.0f, c.y - size / 2.0f, size, size};
            // Each particle sorts by its own z, so one system's particles can lie both before and
            // behind another item of the same layer and order.
            Push(it, p.pos.z, layer, ps.sortingOrder, "particle");
        }
    }

    void Text(const TextMesh& tm) {
        if (tm.text.empty() || tm.color.a <= 0.0f) return;
        // The text size in canvas pixels: characterSize 0.5 at scale 1 and ppu 108 gives 54. A
        // negative y scale must not turn it negative.
        const float base = tm.characterSize * std::abs(tm.transform().lossyScale().y) * ppu;
        const auto lines = ParseRichText(tm.text, base, tm.color, tm.richText);
        // Measure every line, then place the block so that `anchor` sits on the object.
        struct Placed {
            float width = 0.0f, height = 0.0f;
        };
        std::vector<Placed> dims(lines.size());
        glm::vec2 block{0.0f};
        // A line without runs takes the height measured for empty text at the line's own size. The
        // block is as wide as its widest line and as high as all of them together.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines are as tall as their tallest run's picture, so the block hugs the glyphs.
            float h = lines[i].runs.empty() ? MeasureText("", lines[i].size).y : 0.0f;
            for (const auto& r : lines[i].runs) {
                const glm::vec2 m = MeasureText(r.text, r.size);
                dims[i].width += m.x;
                h = std::max(h, m.y);
            }
            dims[i].height = h;
            block.x = std::max(block.x, dims[i].width);
            block.y += h;
        }
        const glm::vec3 pos = tm.transform().position();
        const glm::vec2 at = ToCanvas(pos);
        const int col = AnchorColumn(tm.anchor), row = AnchorRow(tm.anchor);
        // Each step of col moves the block left by half its width: 0 puts its left edge on the
        // object, 1 its middle, 2 its right edge. row does the same downwards from the top.
        glm::vec2 topLeft = at - glm::vec2(block.x * 0.5f * col, block.y * 0.5f * row);
        // The block is laid out upright, then each run turns about the anchor point with the object
        // (clockwise on the y-down canvas, as sprites turn).
        const float turn = -tm.transform().EulerZ();
        const int layer = SortingLayerIndex(data, tm.sortingLayerName);
        const float ca = std::cos(glm::radians(turn)), sa = std::sin(glm::radians(turn));
        // Moves a run's centre round the anchor; the run's own slant comes from it.rotation. With
        // turn = 90, a point 10 pixels right of the anchor goes to 10 pixels below it.
        const auto turned = [&](glm::vec2 p) {
            const glm::vec2 d = p - at;
            return at + glm::vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
        };
        float y = topLeft.y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Alignment 0, 1 and 2 place a line left, centred and right within the block: a line
            // of 120 in a block of 200 starts 40 in when centred. Values outside that range are
            // clamped.
            float x = topLeft.x +
                      (block.x - dims[i].width) * 0.5f * static_cast<float>(std::clamp(tm.alignment, 0, 2));
            for (const auto& r : lines[i].runs) {
                auto img = TextImage(r.text, r.size);
                const float w = MeasureText(r.text, r.size).x;
                if (img) {
                    // The item stores only a raw pointer, so this reference keeps the picture
                    // alive until the next walk clears the list.
                    keep.push_back(img);
                    DrawItem it;
                    it.image = img.get();
                    it.colour = r.color;
                    it.src = {0.0f, 0.0f, static_cast<float>(img->width), static_cast<float>(img->height)};
                    // Runs of one line share a baseline at the bottom of the line.
                    const float top = y + dims[i].height - static_cast<float>(img->height);
                    const glm::vec2 centre = turned({x + it.src.w * 0.5f, top + it.src.h * 0.5f});
                    it.dst = {centre.x - it.src.w * 0.5f, centre.y - it.src.h * 0.5f, it.src.w, it.src.h};
                    it.rotation = turn;
                    Push(it, pos.z, layer, tm.sortingOrder, "text");
                }
                // Advances by the measured width even when there is no picture, so later runs stay
                // where the first pass counted them.
                x += w;
            }
            y += dims[i].height;
        }
    }
};

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), canvas_(engine) {
    // Room for a busy battle from the start, so a frame with more on screen than any before it
    // does not grow the lists while drawing.
    world_.Reserve(kItemsReserved);
    sorted_.reserve(kItemsReserved);
    depth_.reserve(kItemsReserved);
    order_.reserve(kItemsReserved);
    keep_.reserve(kItemsReserved / 4);
}

void RenderSystem::DrawPhase() {
    // The walk that steps the effects: a second call in one frame would age the particles twice.
    Walk(true);
}

const DrawList& RenderSystem::canvasItems() {
    return canvas_.Current();
}

void RenderSystem::BuildWorld() {
    // Leaves trails and particles as they are, so repeated calls do not advance them.
    Walk(false);
}

// One walk over the objects both steps the effects (nothing runs between the late and draw phases
// that could see the difference) and collects the drawables.
void RenderSystem::Walk(bool tick) {
    world_.Clear();
    // The old items may point at these pictures, so both lists are emptied together.
    keep_.clear();
    depth_.clear();
    sequence_ = 0;
    const Camera* cam = Camera::Main(engine_);
    if (!cam && !tick) return;  // nothing shows the world: only the canvas is drawn
    if (cam) world_.clearColour = cam->backgroundColor;
    // Without a camera the zeros are only fillers, since every build call below is guarded by cam.
    Builder build{engine_.data(),
                  cam,
                  cam ? cam->transform().position() + glm::vec3(cam->ShakeOffset(), 0.0f) : glm::vec3(0.0f),
                  cam ? cam->PixelsPerUnit() : 0.0f,
                  world_,
                  depth_,
                  keep_,
                  sequence_};
    const float dt = engine_.time.deltaTime;
    const double now = engine_.time.time;
    for (const auto& o : engine_.objects()) {
        if (o->destroying() || !o->activeInHierarchy()) continue;
        for (const auto& owned : o->components()) {
            Component* c = owned.get();
            if (c->destroyed_ || !c->enabled()) continue;
            // The match is on the exact type, which makes the static casts valid; a class derived
            // from one of these would match no branch.
            const std::type_info& t = typeid(*c);
            if (t == typeid(SpriteRenderer)) {
                if (cam) build.Sprite(*static_cast<const SpriteRenderer*>(c));
            } else if (t == typeid(LineRenderer)) {
                if (cam) build.Line(*static_cast<const LineRenderer*>(c));
            } else if (t == typeid(TrailRenderer)) {
                auto* tr = static_cast<TrailRenderer*>(c);
                // Stepped before it is built, so the list shows this frame's state and not the
                // last one's.
                if (tick) tr->Tick(now);
                if (cam) build.Trail(*tr, now);
            } else if (t == typeid(ParticleSystem)) {
                auto* ps = static_cast<ParticleSystem*>(c);
                if (tick) ps->Tick(dt);
                if (cam) build.Particles(*ps);
            } else if (t == typeid(TextMesh)) {
                if (cam) build.Text(*static_cast<const TextMesh*>(c));
            }
        }
    }
    // Layer, then order, then farther z first, then the order of collection (stable).
    order_.resize(world_.items.size());
    // Indices are sorted instead of items because depth_ is looked up by an item's original
    // position.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = world_.items[a];
        const DrawItem& y = world_.items[b];
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // The larger z comes first and is drawn under the rest: z = 5 goes before z = 2.
        if (depth_[a] != depth_[b]) return depth_[a] > depth_[b];
        return x.sequence < y.sequence;
    });
    sorted_.clear();
    sorted_.reserve(order_.size());
    // Only items move. The vertices stay in place, as each item finds its own through firstVertex.
    for (std::uint32_t i : order_) sorted_.push_back(world_.items[i]);
    // Swapping lets both buffers keep their capacity from frame to frame.
    world_.items.swap(sorted_);
    world_.worldCount = world_.items.size();
}

}  // namespace rw
