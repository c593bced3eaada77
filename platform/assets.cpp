#include "platform/assets.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/file_read.h"
#include <vector>

namespace pawlour {
namespace {

constexpr float kPixelsPerUnit = 100.f;

// A number of a pivot file as a float: finite and within a float's range.
std::optional<float> FloatOf(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

// ---- SVG -----------------------------------------------------------------------------------

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' || c == '.'; }

// Parses a leading number of `text` into `value`; returns the rest.
std::optional<std::string_view> ParseNumber(std::string_view text, float& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    return text.substr(static_cast<size_t>(end - text.data()));
}

// A width or height attribute in px; percentages and unknown units give nothing.
std::optional<float> ParseLength(std::string_view text) {
    float value = 0.f;
    auto rest = ParseNumber(text, value);
    if (!rest) return std::nullopt;
    std::string unit(*rest);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    static const std::pair<const char*, float> units[] = {
        {"", 1.f}, {"px", 1.f}, {"pt", 96.f / 72.f}, {"pc", 16.f}, {"in", 96.f}, {"cm", 96.f / 2.54f}, {"mm", 9.6f / 2.54f},
    };
    for (auto [name, scale] : units)
        if (unit == name) return value * scale;
    return std::nullopt;
}

// The attributes of the document's root element, which must be <svg>.
std::optional<std::map<std::string, std::string>> RootAttributes(std::string_view text, std::string& error) {
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) {
            error = "no <svg> element";
            return std::nullopt;
        }
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<?")) at = text.find("?>", at);
        else if (rest.starts_with("<!--")) at = text.find("-->", at);
        else if (rest.starts_with("<!")) at = text.find('>', at);
        else break;
        if (at == std::string_view::npos) {
            error = "no <svg> element";
            return std::nullopt;
        }
    }
    size_t i = at + 1;
    const size_t nameStart = i;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    const std::string_view element = text.substr(nameStart, i - nameStart);
    if (element != "svg" && !element.ends_with(":svg")) {
        error = "the root element is <" + std::string(element) + ">, not <svg>";
        return std::nullopt;
    }
    std::map<std::string, std::string> attributes;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        if (text[i] == '>' || text[i] == '/') return attributes;
        const size_t keyStart = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        std::string key(text.substr(keyStart, i - keyStart));
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (key.empty() || i >= text.size() || text[i] != '=') break;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) break;
        const char quote = text[i++];
        const size_t close = text.find(quote, i);
        if (close == std::string_view::npos) break;
        attributes[std::move(key)] = std::string(text.substr(i, close - i));
        i = close + 1;
    }
    error = "the <svg> element is not well formed";
    return std::nullopt;
}

// ---- Ogg Vorbis ----------------------------------------------------------------------------

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, starting at 0.
std::uint32_t OggCrc(const unsigned char* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : data[i];  // the checksum field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

std::uint64_t ReadLE(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

struct OggPage {
    std::int64_t granule = -1;
    std::uint32_t serial = 0;
    size_t headerSize = 0;
    size_t size = 0;  ///< header and body
};

// The page that starts at `p` in a buffer of `left` bytes, when it is whole and its
// checksum is right.
std::optional<OggPage> PageAt(const unsigned char* p, size_t left) {
    if (left < 27 || std::string_view(reinterpret_cast<const char*>(p), 4) != "OggS" || p[4] != 0) return std::nullopt;
    OggPage page;
    const size_t segments = p[26];
    page.headerSize = 27 + segments;
    if (left < page.headerSize) return std::nullopt;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    page.size = page.headerSize + body;
    if (left < page.size) return std::nullopt;
    if (OggCrc(p, page.size) != static_cast<std::uint32_t>(ReadLE(p + 22, 4))) return std::nullopt;
    page.granule = static_cast<std::int64_t>(ReadLE(p + 6, 8));
    page.serial = static_cast<std::uint32_t>(ReadLE(p + 14, 4));
    return page;
}

}  // namespace

std::optional<Vec2> SvgPixelSize(std::string_view text, std::string& error) {
    auto attributes = RootAttributes(text, error);
    if (!attributes) return std::nullopt;
    auto get = [&](const char* key) -> std::optional<std::string> {
        auto it = attributes->find(key);
        return it == attributes->end() ? std::nullopt : std::optional(it->second);
    };
    // A length that is missing, unreadable, not above 0 or too large for a float counts as 0.
    auto length = [&](const char* key) {
        const auto text = get(key);
        const auto value = text ? ParseLength(*text) : std::nullopt;
        return value && std::isfinite(*value) && *value > 0.f ? *value : 0.f;
    };
    const float width = length("width"), height = length("height");
    if (width > 0.f && height > 0.f) return Vec2(width, height);
    if (auto box = get("viewBox")) {
        std::string numbers = *box;
        for (char& c : numbers)
            if (c == ',') c = ' ';
        float v[4] = {};
        std::optional<std::string_view> rest = std::string_view(numbers);
        for (float& f : v)
            if (rest) rest = ParseNumber(*rest, f);
        if (rest && v[2] > 0.f && v[3] > 0.f && std::isfinite(v[2]) && std::isfinite(v[3]))
            return Vec2(width > 0.f ? width : v[2], height > 0.f ? height : v[3]);
    }
    error = "the <svg> element has no usable width and height, nor a viewBox";
    return std::nullopt;
}

std::optional<float> OggVorbisLength(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // A folder opens as a stream on Linux, with a nonsense size.
    if (size < 0 || !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot be read";
        return std::nullopt;
    }
    const auto fileSize = static_cast<size_t>(size);
    // The first page holds only the identification header: small.
    std::vector<unsigned char> head(std::min<size_t>(fileSize, 27 + 255 + 255 * 255));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const auto first = PageAt(head.data(), head.size());
    const unsigned char* id = first ? head.data() + first->headerSize : nullptr;
    if (!first || first->size - first->headerSize < 16 || id[0] != 1 ||
        std::string_view(reinterpret_cast<const char*>(id + 1), 6) != "vorbis") {
        error = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    const auto rate = static_cast<std::uint32_t>(ReadLE(id + 12, 4));
    if (rate == 0) {
        error = "the Vorbis header gives no sample rate";
        return std::nullopt;
    }
    // The last page of the stream that ends a packet carries the count of samples. Any
    // page is at most 65307 bytes, so the last whole one lies in the last 64 KiB.
    const size_t tailSize = std::min<size_t>(fileSize, 65536 + 65307);
    std::vector<unsigned char> tail(tailSize);
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    for (size_t at = tailSize >= 27 ? tailSize - 27 + 1 : 0; at-- > 0;) {
        if (tail[at] != 'O') continue;
        const auto page = PageAt(tail.data() + at, tailSize - at);
        if (!page || page->serial != first->serial || page->granule < 0) continue;
        return static_cast<float>(static_cast<double>(page->granule) / rate);
    }
    error = "no page with a sample count (the file may be cut short)";
    return std::nullopt;
}

Assets::Assets(std::string dataDir) : dataDir_(std::move(dataDir)) {}

namespace {
std::vector<CodeSprite>& CodeSprites() {
    static std::vector<CodeSprite> sprites;
    return sprites;
}
}  // namespace

bool ShownByCode(std::initializer_list<CodeSprite> sprites) {
    CodeSprites().insert(CodeSprites().end(), sprites.begin(), sprites.end());
    return true;
}

const std::vector<CodeSprite>& SpritesShownByCode() { return CodeSprites(); }

std::string Assets::SpritePath(std::string_view name) const { return dataDir_ + "/art/" + std::string(name) + ".svg"; }

std::string Assets::ClipPath(std::string_view name) const { return dataDir_ + "/sounds/" + std::string(name) + ".ogg"; }

const Sprite* Assets::FindSprite(std::string_view name, std::string* error) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
    auto fail = [&](const std::string& file, const std::string& why) -> const Sprite* {
        if (error) *error = file + ": " + why;
        return nullptr;
    };
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(name);
    sprite->path = SpritePath(name);
    std::string why;
    const auto text = ReadFileCapped(sprite->path, kArtFileCap, why);
    if (!text) return fail(sprite->path, why);
    const auto pixels = SvgPixelSize(*text, why);
    if (!pixels) return fail(sprite->path, why);
    sprite->size = *pixels / kPixelsPerUnit;
    const std::string sidecar = dataDir_ + "/art/" + std::string(name) + ".json";
    std::error_code ec;
    if (std::filesystem::exists(sidecar, ec)) {  // none: drawn about its centre
        const auto extra = ReadFileCapped(sidecar, kSidecarFileCap, why);
        if (!extra) return fail(sidecar, why);
        const auto doc = nlohmann::json::parse(*extra, nullptr, false);
        const bool ok = doc.is_object() && doc.contains("pivot") && doc["pivot"].is_array() &&
                        doc["pivot"].size() == 2 && FloatOf(doc["pivot"][0]) && FloatOf(doc["pivot"][1]);
        if (!ok) return fail(sidecar, "expected {\"pivot\": [x, y]}");
        sprite->pivot = {*FloatOf(doc["pivot"][0]), *FloatOf(doc["pivot"][1])};
    }
    return sprites_.emplace(std::string(name), std::move(sprite)).first->second.get();
}

const AudioClip* Assets::FindClip(std::string_view name, std::string* error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    clip->path = ClipPath(name);
    std::string why;
    const auto length = OggVorbisLength(clip->path, why);
    if (!length) {
        if (error) *error = clip->path + ": " + why;
        return nullptr;
    }
    clip->length = *length;
    return clips_.emplace(std::string(name), std::move(clip)).first->second.get();
}

Material& Assets::GetMaterial(std::string_view name) {
    auto it = materials_.find(name);
    if (it == materials_.end()) {
        auto made = std::make_unique<Material>();
        made->name = std::string(name);
        it = materials_.emplace(std::string(name), std::move(made)).first;
    }
    return *it->second;
}

}  // namespace pawlour
