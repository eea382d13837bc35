/*
 * Loads skeleton fixtures from the source tree and turns a reader's format failure into text a
 * test can compare. The atlas is parsed first and handed to the JSON reader, and each call parses
 * both again, so tests share no loaded data.
 */
#pragma once
// Fixture files and small helpers shared by the skeleton tests.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/clr/Exceptions.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

namespace gs::skeleton::test {

inline std::string Fixture(const std::string& name) {
    // A file that can't be opened gives an empty string here, with no error until something tries
    // to parse it.
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/tests/platform/skeleton/fixtures/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::shared_ptr<const Atlas> HeroAtlas() { return Atlas::Read(Fixture("hero.atlas"), String("hero.atlas")); }

inline gs::Ref<SkeletonData> HeroData(float scale = 1) {
    SkeletonJson json(HeroAtlas());
    json.scale = scale;
    return json.ReadSkeletonData(Fixture("hero.json"), String("hero.json"));
}

// The FormatException message of reading, or "" when it reads.
template <class F>
std::string FormatError(F&& read) {
    try {
        // Other exception types pass through to the test.
        read();
    } catch (const FormatException& e) {
        return e.Message().ToUtf8();
    }
    return "";
}

inline std::string S(const String& s) { return s.ToUtf8(); }

}  // namespace gs::skeleton::test
