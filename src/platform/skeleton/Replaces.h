#pragma once
// Attachment replacement: one skeleton file and atlas serve many looks. A replacement
// string names, per attachment, another atlas region and a scale and offset, in groups of
// six comma-separated fields: attachment, region, scaleX, scaleY, offsetX, offsetY.
#include <map>
#include <memory>

#include "platform/skeleton/Attachments.h"

namespace gs::skeleton {

struct ReplaceInfo {
    ReplaceInfo(String name_, float scaleX_, float scaleY_, float offsetX_, float offsetY_)
        : name(std::move(name_)), scaleX(scaleX_), scaleY(scaleY_), offsetX(offsetX_), offsetY(offsetY_) {}
    String name;   // the atlas region drawn instead
    float scaleX, scaleY, offsetX, offsetY;
};

// Attachment name -> its replacement.
using ReplaceMap = std::map<String, ReplaceInfo>;

// The map of a replacement string; null when the string is empty or its field count is not
// a positive multiple of six. A number that does not read (or is not a finite float) or an
// attachment named twice ends the reading there: the map keeps the groups before it and
// `error` (when given) says why. Fields are split on ',' only and never trimmed.
std::shared_ptr<const ReplaceMap> ParseReplaces(const String& replaces, String* error = nullptr);

// Looks regions up like the atlas loader, with the map's region where an entry gives no path
// of its own, and places region and mesh attachments by the map's scale and offset.
class ReplaceAttachmentLoader final : public AtlasAttachmentLoader {
public:
    ReplaceAttachmentLoader(std::shared_ptr<const Atlas> atlas, std::shared_ptr<const ReplaceMap> map)
        : AtlasAttachmentLoader(std::move(atlas)), map_(std::move(map)) {}
    gs::Ref<RegionAttachment> NewRegionAttachment(Skin& skin, const String& name, const String* path) override;
    gs::Ref<MeshAttachment> NewMeshAttachment(Skin& skin, const String& name, const String* path) override;
    gs::Ref<SkinnedMeshAttachment> NewSkinnedMeshAttachment(Skin& skin, const String& name, const String* path) override;
    void Placed(Attachment& attachment) override;

private:
    const ReplaceInfo* Find(const String& name) const;
    const String* PathFor(const String& name, const String* path) const;
    std::shared_ptr<const ReplaceMap> map_;
};

}  // namespace gs::skeleton
