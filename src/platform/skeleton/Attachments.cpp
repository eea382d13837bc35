/*
 * Computes the corner positions and page texture coordinates of attachments, places their points
 * in the world on a bone, and makes new attachments from an atlas. The loader only sets the path
 * and region; the derived arrays are filled later by UpdateOffset or UpdateUVs, which both read
 * the region. ComputeWorldVertices then combines the stored bone-space points with the matrix and
 * position the bone holds at that moment. After a change of region or size the matching update has
 * to run again, or the old corners and coordinates stay in use.
 */
#include "platform/skeleton/Attachments.h"

#include <cmath>
#include <numbers>

#include "platform/clr/Exceptions.h"
#include "platform/skeleton/Skeleton.h"

namespace gs::skeleton {

void RegionAttachment::UpdateOffset() {
    float ow = width, oh = height, rw = width, rh = height, ox = 0, oy = 0;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        ow = static_cast<float>(region->originalWidth);
        oh = static_cast<float>(region->originalHeight);
        rw = static_cast<float>(region->width);
        rh = static_cast<float>(region->height);
        ox = static_cast<float>(region->offsetX);
        oy = static_cast<float>(region->offsetY);
    }
    // The attachment's size covers the untrimmed picture, so the trim is scaled into it: with
    // width 100, originalWidth 200, offsetX 20, packed width 120 and scaleX 1, sx is 0.5 and the
    // quad runs from -40 to 20. Without a region ow is the width itself, and a zero width skips a
    // division that would give NaN.
    float sx = ow != 0 ? width / ow * scaleX : scaleX, sy = oh != 0 ? height / oh * scaleY : scaleY;
    float lx = -width / 2 * scaleX + ox * sx, ly = -height / 2 * scaleY + oy * sy;
    float lx2 = lx + rw * sx, ly2 = ly + rh * sy;
    double rad = static_cast<double>(rotation) * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    const float corners[8] = {lx, ly, lx, ly2, lx2, ly2, lx2, ly};
    for (int i = 0; i < 8; i += 2) {
        offset[i] = corners[i] * c - corners[i + 1] * s + x;
        offset[i + 1] = corners[i] * s + corners[i + 1] * c + y;
    }
    if (region) {
        const AtlasRegion& r = *region;
        // Corner order bottom-left, top-left, top-right, bottom-right; page v grows downwards.
        const float plain[8] = {r.u, r.v2, r.u, r.v, r.u2, r.v, r.u2, r.v2};
        // On a turned region the same corners start one step further round: bottom-left takes (u,
        // v) instead of (u, v2).
        const float turned[8] = {r.u, r.v, r.u2, r.v, r.u2, r.v2, r.u, r.v2};
        const float* src = r.rotate ? turned : plain;
        for (int i = 0; i < 8; ++i) uvs[i] = src[i];
    } else {
        const float unit[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        for (int i = 0; i < 8; ++i) uvs[i] = unit[i];
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float out[8]) const {
    for (int i = 0; i < 8; i += 2) {
        // Both lines read offset[i], so out must not be the offset array itself.
        out[i] = offset[i] * bone.m00 + offset[i + 1] * bone.m01 + bone.worldX;
        out[i + 1] = offset[i] * bone.m10 + offset[i + 1] * bone.m11 + bone.worldY;
    }
}

static void PageUVs(const std::shared_ptr<const AtlasRegion>& region, const std::vector<float>& in,
                    std::vector<float>& out) {
    out.resize(in.size());
    // Without a region the coordinates stay 0..1, as in UpdateOffset.
    if (!region) {
        out = in;
        return;
    }
    const AtlasRegion& r = *region;
    float w = r.u2 - r.u, h = r.v2 - r.v;
    for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
        // A turned region swaps the axes: bottom-left (0, 1) gives (u, v) and top-left (0, 0)
        // gives (u2, v), the same corners UpdateOffset picks.
        if (r.rotate) {
            out[i] = r.u + (1 - in[i + 1]) * w;
            out[i + 1] = r.v + in[i] * h;
        } else {
            out[i] = r.u + in[i] * w;
            out[i + 1] = r.v + in[i + 1] * h;
        }
    }
}

void MeshAttachment::UpdateUVs() { PageUVs(region, regionUVs, uvs); }
void SkinnedMeshAttachment::UpdateUVs() { PageUVs(region, regionUVs, uvs); }

void MeshAttachment::ComputeWorldVertices(const Bone& bone, std::vector<float>& out) const {
    out.resize(vertices.size());
    for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
        out[i] = vertices[i] * bone.m00 + vertices[i + 1] * bone.m01 + bone.worldX;
        out[i + 1] = vertices[i] * bone.m10 + vertices[i + 1] * bone.m11 + bone.worldY;
    }
}

// ---- atlas loader ----

std::shared_ptr<const AtlasRegion> AtlasAttachmentLoader::Region(const String& path) const {
    // A loader without an atlas ends in the same exception as an unknown path.
    auto r = atlas_ ? atlas_->FindRegion(path) : nullptr;
    if (!r) throw FormatException(String("region not found: ") + path);
    return r;
}

template <class A>
static gs::Ref<A> MakeTextured(const String& name, const String* path) {
    gs::Ref<A> a = gs::MakeRef<A>(name);
    a->path = path ? *path : name;
    return a;
}

gs::Ref<RegionAttachment> AtlasAttachmentLoader::NewRegionAttachment(Skin&, const String& name, const String* path) {
    auto a = MakeTextured<RegionAttachment>(name, path);
    a->region = Region(a->path);
    return a;
}

gs::Ref<MeshAttachment> AtlasAttachmentLoader::NewMeshAttachment(Skin&, const String& name, const String* path) {
    auto a = MakeTextured<MeshAttachment>(name, path);
    a->region = Region(a->path);
    return a;
}

gs::Ref<SkinnedMeshAttachment> AtlasAttachmentLoader::NewSkinnedMeshAttachment(Skin&, const String& name,
                                                                               const String* path) {
    auto a = MakeTextured<SkinnedMeshAttachment>(name, path);
    a->region = Region(a->path);
    return a;
}

gs::Ref<BoundingBoxAttachment> AtlasAttachmentLoader::NewBoundingBoxAttachment(Skin&, const String& name) {
    return gs::MakeRef<BoundingBoxAttachment>(name);
}

}  // namespace gs::skeleton
