/*
 * Turns the composed scores into clips, one layer at a time. LoadMusic names a cache file after a
 * hash of the score and SoundFont and tries to read it; on a miss it renders, normalises, writes
 * the file and removes the layer's other files. Cached samples are stored after normalising, so a
 * hit is used as read. A failed cache write is only logged, while a failed render leaves the whole
 * music silent.
 */
#include "audio/music_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace skyswing {
namespace {

namespace fs = std::filesystem;
using platform::Log;

// ReadCached compares all eight bytes, so changing one of them makes existing cache files render
// again.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'M', 'U', 'S', '1', 0};

// FNV-1a over everything that shapes a layer's sound, so a changed score or SoundFont renders anew.
std::string CacheKey(const MusicLayerScore& layer, const std::string& soundFont) {
    const platform::SoundFontRender& r = layer.render;
    std::ostringstream text;
    std::error_code ec;
    // The separators keep neighbouring fields apart: 1 then 23 must not read like 12 then 3. With
    // `ec`, file_size reports a missing file by its return value instead of throwing.
    text << layer.rms << '|' << soundFont << '|' << fs::file_size(soundFont, ec) << '|' << r.sampleRate << '|' << r.loopSeconds << '|'
         << r.tailSeconds << '|' << r.gain;
    for (const auto& c : r.channels) text << '|' << c.channel << ',' << c.program << ',' << c.volume << ',' << c.pan << ',' << c.reverb;
    for (const auto& n : r.notes) text << '|' << n.start << ',' << n.length << ',' << n.channel << ',' << n.key << ',' << n.velocity;
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned type keeps bytes above 127 from being sign-extended into the upper bits; the
    // product wraps modulo 2^64.
    for (unsigned char ch : text.str()) h = (h ^ ch) * 1099511628211ull;
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

platform::ClipRef ReadCached(const std::string& path, int sampleRate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The header takes 24 bytes: 8 of magic, 4 of rate, 4 of channels and 8 of sample count, in
    // the machine's own byte order. WriteCached must keep the same order and sizes.
    char magic[8];
    std::uint32_t rate = 0, channels = 0;
    std::uint64_t count = 0;
    in.read(magic, 8);
    in.read(reinterpret_cast<char*>(&rate), 4);
    in.read(reinterpret_cast<char*>(&channels), 4);
    in.read(reinterpret_cast<char*>(&count), 8);
    // A damaged or foreign file is rendered again rather than trusted.
    if (!in || std::memcmp(magic, kMagic, 8) != 0 || static_cast<int>(rate) != sampleRate || channels != 2 ||
        count == 0 || count > 48000ull * 120 * 2)
        return nullptr;
    auto clip = std::make_shared<platform::AudioClip>();
    clip->channels = 2;
    clip->sampleRate = sampleRate;
    // The check above limits the count to 11,520,000 floats, about 46 MB, so a damaged header
    // cannot request an enormous buffer here. The count covers both channels together.
    clip->samples.resize(count);
    in.read(reinterpret_cast<char*>(clip->samples.data()), static_cast<std::streamsize>(count * sizeof(float)));
    // A file cut short fails the read, and one with bytes left over fails the end-of-file test;
    // both count as a miss.
    if (!in || in.peek() != std::char_traits<char>::eof()) return nullptr;
    return clip;
}

void WriteCached(const std::string& path, const platform::AudioClip& clip) {
    std::vector<std::uint8_t> bytes(kMagic, kMagic + 8);
    auto put = [&bytes](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.sampleRate), channels = 2;
    const std::uint64_t count = clip.samples.size();
    put(&rate, 4);
    put(&channels, 4);
    put(&count, 8);
    put(clip.samples.data(), count * sizeof(float));
    // The clip is already complete in memory, so a full disk or read-only folder costs only a new
    // render at the next launch.
    try {
        platform::ReplaceFileAtomically(path, bytes);
    } catch (const std::system_error& e) {
        Log::Info(std::string("The music could not be cached: ") + e.what());
    }
}

// Scales the clip to the loudness asked for, its peaks kept below full scale.
void Normalise(platform::AudioClip& clip, float rms) {
    double sum = 0;
    float peak = 0;
    for (float x : clip.samples) sum += static_cast<double>(x) * x, peak = std::max(peak, std::fabs(x));
    // The floor of 1 avoids dividing by zero for an empty clip, which then leaves at the next
    // line, as a silent one does.
    const double now = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, clip.samples.size())));
    if (now <= 0 || peak <= 0) return;
    // The smaller factor wins, so a peaky clip may stay quieter than asked. For rms 0.11, a clip
    // at 0.05 with peak 0.5 gets min(2.2, 1.7) = 1.7, ending at 0.085 with its peak at 0.85.
    const float scale = std::min(static_cast<float>(rms / now), 0.85f / peak);
    for (float& x : clip.samples) x *= scale;
}

// Files of earlier scores or SoundFonts go when a layer is rendered anew.
void RemoveStale(const std::string& cacheDir, int layer, const std::string& keep) {
    std::error_code ec;
    // The closing dash ends the number, so layer 1's prefix would not match a "layer10-" file.
    const std::string prefix = "layer" + std::to_string(layer) + "-";
    for (const auto& entry : fs::directory_iterator(cacheDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().string() != keep) fs::remove(entry.path(), ec);
    }
}

}  // namespace

std::string FindSoundFont() {
    // An empty variable counts as unset; a non-empty one is returned without checking that the
    // file exists.
    if (const char* env = std::getenv("SKYSWING_SOUNDFONT"); env && *env) return env;
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/default-GM.sf2"})
        if (fs::exists(path)) return path;
    return {};
}

std::array<platform::ClipRef, kMusicLayers> LoadMusic(const std::string& soundFont, const std::string& cacheDir) {
    std::array<platform::ClipRef, kMusicLayers> clips;
    if (soundFont.empty()) {
        Log::Info("No General MIDI SoundFont found (install timgm6mb-soundfont); the music is silent");
        return clips;
    }
    std::error_code ec;
    if (!cacheDir.empty()) fs::create_directories(cacheDir, ec);
    auto scores = ComposeMusic();
    for (int layer = 0; layer < kMusicLayers; ++layer) {
        auto& score = scores[layer];
        score.render.soundFont = soundFont;
        const std::string path =
            cacheDir.empty() ? "" : cacheDir + "/layer" + std::to_string(layer) + "-" + CacheKey(score, soundFont) + ".pcm";
        // The assignment is part of the test: a hit fills the slot and skips rendering, a miss
        // leaves null for the code below to replace.
        if (!path.empty() && (clips[layer] = ReadCached(path, score.render.sampleRate))) continue;
        std::string error;
        auto rendered = platform::RenderSoundFont(score.render, error);
        if (!rendered) {
            Log::Info("The music could not be rendered (" + error + "); it is silent");
            // Returns a fresh array, dropping layers already loaded: if layer 3 fails, layers 0 to
            // 2 are null too, so the music is never partly there.
            return {};
        }
        auto clip = std::make_shared<platform::AudioClip>(*rendered);
        clip->name = "music layer " + std::to_string(layer);
        Normalise(*clip, score.rms);
        clips[layer] = clip;
        if (!path.empty()) {
            WriteCached(path, *clip);
            RemoveStale(cacheDir, layer, path);
        }
    }
    return clips;
}

}  // namespace skyswing
