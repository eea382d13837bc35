/*
 * Builds path prefixes by joining strings and checks relative names in one pass, part by part
 * between slashes.
 */
#include "ui/DiversePlatformPath.h"

#include "platform/engine/Platform.h"

namespace gs {

namespace {
// An empty text becomes "/"; the emptiness test must come first, as s[Length() - 1] needs a
// character.
String WithSlash(String s) {
    if (s.IsEmpty() || s[s.Length() - 1] != u'/') s = s + String("/");
    return s;
}
}  // namespace

String DiversePlatformPath::GetLocalDataPath() { return WithSlash(engine::Application::persistentDataPath()); }

String DiversePlatformPath::GetStreamingAssetsPath() {
    return String("jar:file://") + engine::Application::dataPath() + String("!/assets/");
}

String DiversePlatformPath::GetPhotoPath() { return WithSlash(engine::Application::dataPath()); }

String DiversePlatformPath::GetCustomFacePath() { return WithSlash(engine::Application::dataPath()); }

bool DiversePlatformPath::IsSafeRelativeName(const String& name) {
    std::u16string_view v = name.View();
    if (!v.empty() && v.front() == u'/') return false;
    size_t start = 0;
    for (size_t i = 0; i <= v.size(); ++i) {
        if (i < v.size()) {
            char16_t c = v[i];
            if (c == u'\\' || c == u':' || c < 0x20 || c == 0x7f) return false;
            if (c != u'/') continue;
        }
        // Reached at each '/' and once past the end, so a closing ".." is caught too: "a/.." is
        // refused, while "a..b" passes as one part.
        if (v.substr(start, i - start) == u"..") return false;
        start = i + 1;
    }
    return true;
}

}  // namespace gs
