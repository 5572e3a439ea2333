// Reads the synthesised wave files back for the sound-file tests: where they are and their samples.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sound_files {

constexpr int kRate = 22050;
constexpr double kFullScale = 32768.0;

// The build directory: VORPLEX_BUILD_DIR when set, else the one the test
// binary was built into (it lives in <build>/tests/).
inline std::filesystem::path build_dir()
{
    if (const char* dir = std::getenv("VORPLEX_BUILD_DIR"))
        return dir;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline std::vector<unsigned char> read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

inline uint16_t le16(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
    bool parsed = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;   // -1..1
};

// Walks the RIFF chunks for "fmt " and "data".
inline Wav parse_wav(const std::vector<unsigned char>& b)
{
    Wav wav;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return wav;
    bool have_format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size())
            return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.rate = static_cast<int>(le32(b, body + 4));
            wav.bits = le16(b, body + 14);
            have_format = true;
        } else if (id == "data" && have_format && wav.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le16(b, body + i)) / kFullScale);
            wav.parsed = true;
        }
        at = body + size + (size & 1);
    }
    return wav;
}

}  // namespace sound_files
