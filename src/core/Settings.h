#pragma once
// The settings file: one JSON document (--settings FILE, else settings.json in the data
// folder). Every key has a built-in default where it is read; a missing file means all
// defaults. Loaded once at start-up, before other threads run; read-only afterwards.
// Every known key is checked for kind and range as the file is read (the table is in
// Settings.cpp); keys it does not know are kept and reported as warnings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

struct NetSettings;

class Settings {
public:
    // Replaces the loaded settings. A file that cannot be read or parsed, whose top level is
    // not an object, that holds a NUL byte, or whose known key has a value of the wrong kind
    // or out of range throws std::runtime_error naming the file, the key and the value; the
    // previous settings stay.
    static void LoadFile(const std::string& path);
    static void LoadText(std::string_view json, const std::string& origin = "settings");
    static void Reset();
    // One line per unknown key of the last document loaded ("origin: unknown key net.sever").
    static const std::vector<std::string>& Warnings();

    // Dotted paths ("net.serverPort"); the default when the key is missing or of another kind.
    static int64_t GetInt(std::string_view path, int64_t def);
    static double GetDouble(std::string_view path, double def);
    static bool GetBool(std::string_view path, bool def);
    static std::string GetString(std::string_view path, const std::string& def);
    // The node at a path, or null.
    static const nlohmann::json* Find(std::string_view path);

    // Copies the "net" section onto the network client's numbers (checked when loaded).
    static void ApplyTo(NetSettings& net);
};

}  // namespace gs
