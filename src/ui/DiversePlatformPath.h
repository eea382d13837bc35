#pragma once
// The platform paths the image cache, the boot-script loader and the bundle cache build on.
// Every path ends in "/".
#include "platform/clr/String.h"

namespace gs {

class DiversePlatformPath {
public:
    static String GetLocalDataPath();
    static String GetStreamingAssetsPath();
    static String GetPhotoPath();
    static String GetCustomFacePath();

    // True for a relative name that stays inside the folder it is joined to: no ".." part,
    // no leading '/', no drive or scheme (':'), no '\\' and no control character. An empty
    // name is safe (it adds nothing). Names from outside (pictures, bundles) pass this
    // before they touch the disk or the network.
    static bool IsSafeRelativeName(const String& name);
};

}  // namespace gs
