#pragma once
// Reads skeleton files (the JSON format in README.md) into skeleton data. Plain data work,
// safe on a worker thread: the attachments are made by the loader, on an atlas read earlier.
#include <memory>
#include <string_view>

#include "platform/skeleton/Animation.h"

namespace gs::skeleton {

class SkeletonJson {
public:
    // Regions looked up in the atlas.
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas);
    // Attachments made by the loader, which must outlive the reader.
    explicit SkeletonJson(AttachmentLoader& loader);

    // Factor for every length and position read (not for scales, angles or times).
    float scale = 1;

    // The data, or FormatException "<fileName>: <JSON path>: <reason>" (for bad syntax, the
    // line and column) when the text is not a good skeleton: nothing of it is kept.
    gs::Ref<SkeletonData> ReadSkeletonData(std::string_view json, const String& fileName);

    static constexpr std::size_t MaxBytes = 64u << 20;
    static constexpr int MaxDepth = 32;   // nesting of arrays and objects

private:
    std::unique_ptr<AttachmentLoader> ownLoader_;
    AttachmentLoader* loader_;
};

}  // namespace gs::skeleton
