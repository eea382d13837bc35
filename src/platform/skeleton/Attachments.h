#pragma once
// What a slot can show: regions (a textured quad), meshes, meshes weighted to several bones,
// and bounding polygons; and the loader that makes them while a skeleton file is read.
#include <memory>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/skeleton/Atlas.h"

namespace gs::skeleton {

class Bone;
class Skin;

// The values are the words of the skeleton file's "type" key.
enum class AttachmentType { region, boundingbox, mesh, skinnedmesh };

class Attachment : public gs::Object {
public:
    GS_HOST_OBJECT(Attachment)
    explicit Attachment(String name) : name(std::move(name)) {}
    virtual AttachmentType type() const noexcept = 0;
    String ToString() const override { return name; }
    const String name;
};

// Parts shared by the textured kinds: the atlas region drawn and its tint.
struct Textured {
    String path;                                 // the atlas region's name
    std::shared_ptr<const AtlasRegion> region;   // set by the loader
    float r = 1, g = 1, b = 1, a = 1;
};

class RegionAttachment final : public Attachment, public Textured {
public:
    GS_HOST_OBJECT(RegionAttachment)
    using Attachment::Attachment;
    AttachmentType type() const noexcept override { return AttachmentType::region; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    float offset[8] = {};   // corner positions in the bone's space: bottom-left, top-left, top-right, bottom-right
    float uvs[8] = {};      // texture coordinates of the same corners

    // Corner offsets from position, size, rotation, scale and the region's trim. Run after
    // any of them changes (the reader runs it once the attachment is read).
    void UpdateOffset();
    // World corners (x, y pairs, corner order as `offset`) on the bone.
    void ComputeWorldVertices(const Bone& bone, float out[8]) const;
};

class MeshAttachment final : public Attachment, public Textured {
public:
    GS_HOST_OBJECT(MeshAttachment)
    using Attachment::Attachment;
    AttachmentType type() const noexcept override { return AttachmentType::mesh; }

    std::vector<float> vertices;      // x, y pairs in the bone's space
    std::vector<float> regionUVs;     // 0..1 inside the region, one pair per vertex
    std::vector<float> uvs;           // on the page (from regionUVs and the region)
    std::vector<int32_t> triangles;   // vertex indexes, three per triangle
    std::vector<int32_t> edges;
    int32_t hullLength = 0;
    float width = 0, height = 0;

    void UpdateUVs();
    void ComputeWorldVertices(const Bone& bone, std::vector<float>& out) const;
};

// A mesh whose vertices follow several bones, each with a weight.
class SkinnedMeshAttachment final : public Attachment, public Textured {
public:
    GS_HOST_OBJECT(SkinnedMeshAttachment)
    using Attachment::Attachment;
    AttachmentType type() const noexcept override { return AttachmentType::skinnedmesh; }

    // Per vertex: the number n of bones, then n bone indexes (into `bones`).
    std::vector<int32_t> bones;
    // Per vertex and bone: x, y in that bone's space, then the weight.
    std::vector<float> weights;
    std::vector<float> regionUVs, uvs;
    std::vector<int32_t> triangles, edges;
    int32_t hullLength = 0;
    float width = 0, height = 0;

    void UpdateUVs();
};

class BoundingBoxAttachment final : public Attachment {
public:
    GS_HOST_OBJECT(BoundingBoxAttachment)
    using Attachment::Attachment;
    AttachmentType type() const noexcept override { return AttachmentType::boundingbox; }
    std::vector<float> vertices;   // polygon, x, y pairs in the bone's space
};

// Makes the attachments a skeleton file lists. The reader calls New*, then fills in what
// the file says, then calls Placed before the derived values (corner offsets, page UVs)
// are computed. A loader may answer null to leave an attachment out. Replace it to give
// one file many looks (other regions, scales and offsets per attachment).
class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // `path` is the entry's own "path", or null when it has none.
    virtual gs::Ref<RegionAttachment> NewRegionAttachment(Skin& skin, const String& name, const String* path) = 0;
    virtual gs::Ref<MeshAttachment> NewMeshAttachment(Skin& skin, const String& name, const String* path) = 0;
    virtual gs::Ref<SkinnedMeshAttachment> NewSkinnedMeshAttachment(Skin& skin, const String& name,
                                                                    const String* path) = 0;
    virtual gs::Ref<BoundingBoxAttachment> NewBoundingBoxAttachment(Skin& skin, const String& name) = 0;
    // The attachment as read, in skeleton units.
    virtual void Placed(Attachment& attachment) { (void)attachment; }
};

// Looks each textured attachment's region up in an atlas: the path, or the name when the
// entry gives no path. A region the atlas lacks is a reading error.
class AtlasAttachmentLoader : public AttachmentLoader {
public:
    explicit AtlasAttachmentLoader(std::shared_ptr<const Atlas> atlas) : atlas_(std::move(atlas)) {}
    gs::Ref<RegionAttachment> NewRegionAttachment(Skin& skin, const String& name, const String* path) override;
    gs::Ref<MeshAttachment> NewMeshAttachment(Skin& skin, const String& name, const String* path) override;
    gs::Ref<SkinnedMeshAttachment> NewSkinnedMeshAttachment(Skin& skin, const String& name,
                                                            const String* path) override;
    gs::Ref<BoundingBoxAttachment> NewBoundingBoxAttachment(Skin& skin, const String& name) override;

protected:
    // The region for a path; throws FormatException "region not found" when missing.
    std::shared_ptr<const AtlasRegion> Region(const String& path) const;
    const std::shared_ptr<const Atlas>& atlas() const noexcept { return atlas_; }

private:
    std::shared_ptr<const Atlas> atlas_;
};

}  // namespace gs::skeleton
