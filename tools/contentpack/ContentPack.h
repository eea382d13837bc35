#pragma once
// The packing step of the build: turns the content sources into the folder the engine and the
// local server read.
//   source                         packed
//   resources/**                   resources/**            (copied)
//   tables/*.csv                   resources/CSV/*.csv and the Csv bundle ab/Csv/tables.ab
//                                  (a first line "#name TABLE" names the table otherwise than the file)
//   scenes/*.json                  scenes/*.json           (checked to be JSON)
//   boot/TestBgMap.cs              streaming/Login/MainScene.jpg (picture + scrambled text + trailer)
//   bundles/<Category>/<name>/*    ab/<Category>/<name>.ab (zip with manifest.json)
//   img/*, web/*                   img/*, web/*
// A bundle's assets are its files: the name is the file's stem in lower case, the kind comes
// from the extension (.prefab template, .png/.jpg texture, .wav/.ogg/.mp3 audio, a .json with
// an .atlas of the same stem a skeleton, anything else text). "ObfuscationMaps.txt" is the
// key-renaming source: "[N]" lines (N 0..7) open a section, the lines under it are the
// section's entries; it is packed enciphered as the text asset "obfuscationmaps".
// Files are written only when their bytes change, and packed files without a source are
// removed, so a re-pack leaves untouched outputs (and their times) as they were.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gs::contentpack {

using Bytes = std::vector<uint8_t>;

struct PackOptions {
    std::filesystem::path source;
    std::filesystem::path out;
    uint32_t secret = 0;   // the key-renaming file's cipher number
};

struct PackResult {
    int written = 0;     // files whose bytes changed
    int unchanged = 0;
    int removed = 0;
    std::vector<std::string> errors;   // empty: packed
};

PackResult Pack(const PackOptions& options);

// The boot carrier: picture bytes, the text scrambled with seeds a and b, the 16-byte trailer
// (big-endian offset of the text, the seeds, 10 zero bytes).
Bytes MakeCarrier(const Bytes& picture, const std::string& text, uint8_t a, uint8_t b);
// A small grey JPEG picture (the carrier's visible part when the source has none).
Bytes PlaceholderPicture();
// The key-renaming data file from its source text; errors name the line.
bool MakeObfuscationMaps(const std::string& source, uint32_t secret, Bytes& out, std::string& error);
// A zip archive of (name, bytes), with fixed entry times so equal inputs give equal bytes.
Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& files);

}  // namespace gs::contentpack
