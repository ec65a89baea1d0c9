/*
 * Encodes float samples as WAV, MP3 or Ogg Vorbis through libsndfile, without touching the disk.
 * The library writes through callbacks into a MemoryFile, whose string becomes the result once the
 * sound is closed. Ogg output then passes through fixOggSerial, which gives each page a fixed
 * stream number and a new checksum from oggCrc.
 */
#include "bake/sound/encode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include <sndfile.h>

#include "bake/sound/synth.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

// libsndfile takes levels from 0 to 1, where a higher one gives a smaller file of lower quality.
constexpr double kVorbisCompression = 0.5;
constexpr double kMp3Compression = 0.4;
// Counted in frames, not samples: a stereo chunk holds 8192 floats.
constexpr sf_count_t kFramesAtOnce = 4096;

/// A file that lives in a string, for libsndfile to write into.
struct MemoryFile {
    std::string bytes;
    sf_count_t at = 0;
};

// The callbacks get their state only through this pointer, so what is passed to sf_open_virtual
// must be a MemoryFile.
MemoryFile& memory(void* user) {
    return *static_cast<MemoryFile*>(user);
}

// The lambdas capture nothing, as libsndfile wants plain C function pointers.
SF_VIRTUAL_IO memoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<sf_count_t>(memory(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        MemoryFile& file = memory(user);
        const sf_count_t base = whence == SEEK_CUR ? file.at : whence == SEEK_END ? std::ssize(file.bytes) : 0;
        // The position never goes below 0 but may pass the end: a read there yields nothing, and a
        // write fills the gap with zeros.
        file.at = std::max<sf_count_t>(0, base + offset);
        return file.at;
    };
    io.read = [](void* into, sf_count_t count, void* user) {
        MemoryFile& file = memory(user);
        const sf_count_t available = std::max<sf_count_t>(0, std::ssize(file.bytes) - file.at);
        const sf_count_t taken = std::min(count, available);
        std::memcpy(into, file.bytes.data() + file.at, static_cast<std::size_t>(taken));
        file.at += taken;
        return taken;
    };
    io.write = [](const void* from, sf_count_t count, void* user) {
        MemoryFile& file = memory(user);
        const auto end = static_cast<std::size_t>(file.at + count);
        // Grows but never shrinks, because libsndfile may seek back to overwrite a header that it
        // has already written.
        if (file.bytes.size() < end) file.bytes.resize(end);
        std::memcpy(file.bytes.data() + file.at, from, static_cast<std::size_t>(count));
        file.at += count;
        return count;
    };
    io.tell = [](void* user) { return memory(user).at; };
    return io;
}

int formatOf(Container container) {
    switch (container) {
        case Container::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case Container::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        default: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
}

// The checksum of Ogg pages: highest bit first, starting at 0 and with no final inversion, so the
// common zlib CRC-32 gives other values. The table holds the effect of each top byte; entry 1 is
// shifted until its bit falls out in the last round, which leaves the polynomial itself.
std::uint32_t oggCrc(const unsigned char* bytes, std::size_t count) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < table.size(); ++i) {
            std::uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit) value = value & 0x80000000U ? (value << 1) ^ 0x04c11db7U : value << 1;
            table[i] = value;
        }
        return table;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) crc = (crc << 8) ^ kTable[((crc >> 24) ^ bytes[i]) & 0xff];
    return crc;
}

/// The encoder numbers each stream at random; a fixed number keeps two bakes of the same music byte for byte equal.
void fixOggSerial(std::string& bytes) {
    constexpr std::size_t kHeader = 27;
    constexpr std::size_t kSerialAt = 14;
    constexpr std::size_t kCrcAt = 22;
    constexpr std::uint32_t kSerial = 0x64726e76;
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (std::size_t page = 0; page + kHeader <= bytes.size();) {
        if (std::memcmp(data + page, "OggS", 4) != 0) throw BakeError("the Ogg encoder wrote a damaged page");
        // The last byte of the fixed header counts the segments, and one length byte for each
        // follows it. Lengths 255, 255 and 10 make a page of 27 + 3 + 520 = 550 bytes. The first
        // size check covers the reading of these length bytes, the second the page's body.
        const std::size_t segments = data[page + kHeader - 1];
        std::size_t length = kHeader + segments;
        if (page + length > bytes.size()) throw BakeError("the Ogg encoder wrote a short page");
        for (std::size_t s = 0; s < segments; ++s) length += data[page + kHeader + s];
        if (page + length > bytes.size()) throw BakeError("the Ogg encoder wrote a short page");
        for (std::size_t b = 0; b < 4; ++b) {
            data[page + kSerialAt + b] = static_cast<unsigned char>(kSerial >> (8 * b));
            // The checksum is taken with its own field at zero, so it can be stored only after the
            // serial is in place and the sum is done.
            data[page + kCrcAt + b] = 0;
        }
        const std::uint32_t crc = oggCrc(data + page, length);
        for (std::size_t b = 0; b < 4; ++b) data[page + kCrcAt + b] = static_cast<unsigned char>(crc >> (8 * b));
        page += length;
    }
}

}  // namespace

// Endings are matched in lower case only, so "a.WAV" gives none.
std::optional<Container> containerOf(std::string_view path) {
    if (path.ends_with(".wav")) return Container::Wav;
    if (path.ends_with(".mp3")) return Container::Mp3;
    if (path.ends_with(".ogg")) return Container::Ogg;
    return std::nullopt;
}

std::string encode(const std::vector<float>& samples, int channels, Container container) {
    // The Vorbis encoder crashes on a sample that is not a number.
    if (!std::ranges::all_of(samples, [](float value) { return std::isfinite(value); }))
        throw BakeError("the synthesiser made a sample that is not a number");
    // Declared before the sound, so that it outlives it: closing still writes into this string,
    // also when an exception unwinds.
    MemoryFile file;
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{.frames = 0, .samplerate = kSampleRate, .channels = channels, .format = formatOf(container)};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open_virtual(&io, SFM_WRITE, &info, &file), sf_close);
    if (!sound) throw BakeError(std::string("the sound cannot be encoded: ") + sf_strerror(nullptr));
    double compression = container == Container::Ogg ? kVorbisCompression : kMp3Compression;
    if (container != Container::Wav)
        sf_command(sound.get(), SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    // The Vorbis encoder of this libsndfile overruns its buffers when it is handed much at once.
    const sf_count_t frames = std::ssize(samples) / channels;
    // 10000 frames go out as 4096, 4096 and 1808.
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t count = std::min(kFramesAtOnce, frames - done);
        if (sf_writef_float(sound.get(), samples.data() + done * channels, count) != count) {
            throw BakeError(std::string("the sound cannot be encoded: ") + sf_strerror(sound.get()));
        }
        done += count;
    }
    // Closing flushes what the encoder still holds and completes the header, so the bytes are
    // whole only after this.
    sound.reset();
    if (container == Container::Ogg) fixOggSerial(file.bytes);
    // A member of a local is not moved by itself on return; without the move the whole file would
    // be copied.
    return std::move(file.bytes);
}

}  // namespace drunvald::bake
