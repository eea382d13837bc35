#pragma once
// The asset-bundle categories and the lookup of a loaded bundle by category. The resource
// registry installs the lookup when it starts; until then every category answers none, so
// tables come from the built-in resources.
#include <cstdint>
#include <functional>

#include "platform/reflect/Object.h"

namespace gs {

namespace engine {
class AssetBundle;
}

enum class BundleType : int32_t { Cs = 0, Csv = 1, Interface = 2, Image = 3, Sound = 4, Buff = 5, Actor = 6, Effect = 7, MAX = 8 };

using BundleLookup = std::function<Ref<engine::AssetBundle>(BundleType)>;

// Main thread only. An empty function restores the lookup that answers none.
void SetBundleLookup(BundleLookup lookup);
// The loaded bundle of the category, or none.
Ref<engine::AssetBundle> LookupAssetBundle(BundleType type);

}  // namespace gs
