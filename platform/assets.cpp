#include "platform/assets.h"

#include <libxml/xmlreader.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <map>
#include <vector>

#include "platform/file_read.h"
#include "platform/html.h"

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

// The attributes of the document's root element, which must be <svg>, as libxml2's reader
// gives them, of a document that is well formed to its end. No network, no entities loaded.
std::optional<std::map<std::string, std::string>> RootAttributes(std::string_view text, std::string& error) {
    SetUpXmlParser();
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(text.data(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeTextReader);
    int read = reader ? xmlTextReaderRead(reader.get()) : -1;
    while (read == 1 && xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) read = xmlTextReaderRead(reader.get());
    if (read != 1) {
        error = read == 0 ? "no <svg> element" : "the <svg> element is not well formed";
        return std::nullopt;
    }
    const auto* local = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader.get()));
    if (!local || std::string_view(local) != "svg") {
        const auto* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader.get()));
        error = "the root element is <" + std::string(name ? name : "") + ">, not <svg>";
        return std::nullopt;
    }
    std::map<std::string, std::string> attributes;
    while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
        const auto* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader.get()));
        const auto* value = reinterpret_cast<const char*>(xmlTextReaderConstValue(reader.get()));
        if (name) attributes[name] = value ? value : "";
    }
    // The picture is drawn by a rasterizer that ends a tag at its first '>', quoted or not,
    // and reads a damaged document its own way: a picture whose size it would not find the
    // same is refused here, where a picture is taken, rather than half drawn.
    for (const auto& [name, value] : attributes)
        if (value.find('>') != std::string::npos) {
            error = "the <svg> element's " + name + " holds a '>'";
            return std::nullopt;
        }
    while ((read = xmlTextReaderRead(reader.get())) == 1) {
    }
    if (read != 0) {
        error = "the picture is not well formed";
        return std::nullopt;
    }
    return attributes;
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

namespace {
// A length the rasterizer reads as the game does: digits, a fraction, an optional "px".
bool PlainPixels(const std::string& value) {
    size_t i = 0, digits = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i, ++digits;
    if (i < value.size() && value[i] == '.')
        for (++i; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) ++digits;
    const std::string_view unit = std::string_view(value).substr(i);
    float v = 0.f;
    return digits > 0 && digits <= 7 && (unit.empty() || unit == "px") && ParseNumber(value, v) && v > 0.f;
}

bool RasterizerSpace(char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; }

// A start tag as the rasterizer reads the document: a tag runs from a '<' outside a tag to
// the next '>', whatever a quote or a comment says; its name runs to the first white space;
// end tags and tags of a '?' or a '!' are not elements to it.
struct RasterizerTag {
    std::string_view name, attributes;
};

std::vector<RasterizerTag> RasterizerStartTags(std::string_view text) {
    std::vector<RasterizerTag> tags;
    for (size_t open = text.find('<'); open != std::string_view::npos;) {
        const size_t close = text.find('>', open + 1);
        std::string_view tag = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        while (!tag.empty() && RasterizerSpace(tag.front())) tag.remove_prefix(1);
        if (!tag.empty() && tag.front() != '/' && tag.front() != '?' && tag.front() != '!') {
            size_t end = 0;
            while (end < tag.size() && !RasterizerSpace(tag[end])) ++end;
            tags.push_back({tag.substr(0, end), tag.substr(std::min(end + 1, tag.size()))});
        }
        if (close == std::string_view::npos) break;
        open = text.find('<', close + 1);
    }
    return tags;
}

// A tag's attributes as the rasterizer reads them, in order: a name runs to white space or
// '=', its value from the next quote to the same quote again.
std::vector<std::pair<std::string_view, std::string_view>> RasterizerAttributes(std::string_view s) {
    std::vector<std::pair<std::string_view, std::string_view>> read;
    size_t i = 0;
    while (true) {
        while (i < s.size() && RasterizerSpace(s[i])) ++i;
        if (i == s.size() || s[i] == '/') break;
        const size_t name = i;
        while (i < s.size() && !RasterizerSpace(s[i]) && s[i] != '=') ++i;
        const std::string_view key = s.substr(name, i - name);
        const size_t quote = s.find_first_of("\"'", std::min(i + 1, s.size()));
        if (quote == std::string_view::npos) break;
        const size_t end = s.find(s[quote], quote + 1);
        read.emplace_back(key, s.substr(quote + 1, end == std::string_view::npos ? end : end - quote - 1));
        if (end == std::string_view::npos) break;
        i = end + 1;
    }
    return read;
}
}  // namespace

bool SvgDrawnAsMeasured(std::string_view text) {
    std::string error;
    const auto attributes = RootAttributes(text, error);
    if (!attributes) return false;
    for (const char* key : {"width", "height"}) {
        auto it = attributes->find(key);
        if (it == attributes->end() || !PlainPixels(it->second)) return false;
    }
    // The rasterizer takes the size of every <svg> element it sees, so the root must be the
    // first element it meets and the only <svg>; an element before it (a <defs> inside a
    // comment) would make it skip the root.
    const std::vector<RasterizerTag> tags = RasterizerStartTags(text);
    if (tags.empty() || tags.front().name != "svg" ||
        std::count_if(tags.begin(), tags.end(), [](const RasterizerTag& t) { return t.name == "svg"; }) != 1)
        return false;
    // It must read the same width and height: unexpanded (no character reference), before a
    // viewBox (one it cannot read ends its reading of the tag) and among the first attributes
    // (it keeps only so many).
    constexpr size_t kAttributesItKeeps = 64;
    const auto read = RasterizerAttributes(tags.front().attributes);
    bool width = false, height = false;
    for (size_t i = 0; i < std::min(read.size(), kAttributesItKeeps) && read[i].first != "viewBox"; ++i) {
        const auto& [name, value] = read[i];
        if (name == "width") width = value == attributes->at("width");
        if (name == "height") height = value == attributes->at("height");
    }
    return width && height;
}

std::optional<float> OggVorbisLength(const std::string& path, std::string& error) {
    std::error_code ec;
    // A folder opens as a stream on Linux, with a nonsense size.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot be read";
        return std::nullopt;
    }
    OggVorbis_File file;
    const int opened = ov_fopen(path.c_str(), &file);
    if (opened != 0) {
        error = opened == OV_EREAD ? "cannot be read" : "not an Ogg Vorbis file";
        return std::nullopt;
    }
    // The stream's count of samples over its rate; OV_EINVAL when no page ends a packet
    // (the file may be cut short).
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (seconds < 0) {
        error = "no page with a sample count (the file may be cut short)";
        return std::nullopt;
    }
    return static_cast<float>(seconds);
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

namespace {
// Reading a clip's length decodes its headers, which costs more than the rest of a scene's
// load: each file is read once a run, as long as it keeps its size and time.
std::optional<float> KnownOggVorbisLength(const std::string& path, std::string& error) {
    struct Known {
        std::uintmax_t size;
        std::filesystem::file_time_type time;
        float seconds;
    };
    static std::mutex guard;
    static std::map<std::string, Known> known;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    if (!ec) {
        std::lock_guard lock(guard);
        auto it = known.find(path);
        if (it != known.end() && it->second.size == size && it->second.time == time) return it->second.seconds;
    }
    const auto seconds = OggVorbisLength(path, error);
    if (seconds && !ec) {
        std::lock_guard lock(guard);
        known[path] = {size, time, *seconds};
    }
    return seconds;
}
}  // namespace

const AudioClip* Assets::FindClip(std::string_view name, std::string* error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    clip->path = ClipPath(name);
    std::string why;
    const auto length = KnownOggVorbisLength(clip->path, why);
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
