// Scene files and assets: every kind of field loads into its component, every kind of bad
// file ends in one line naming the file, object and field and builds nothing, assets are
// read once and shared, and templates clone with their references.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/scene_loader.h"

namespace pawlour {
namespace fs = std::filesystem;

// A component with a field of every kind, that notes what it saw when it woke.
class Pantry : public Component {
    PAWLOUR_COMPONENT(Pantry)
public:
    enum class Mode : int { Slow, Fast, Wild };
    // Apart from tint, whose start value is Color's own, these fields begin at zero, false, empty,
    // null or the first enumerator. kEveryKind gives them other values, so an expectation there
    // can't pass on a field the loader never wrote. Keep that in mind when a new field gets a
    // default.
    float speed = 0.f;
    int count = 0;
    bool on = false;
    std::string label;
    Vec2 spot{0.f};
    Vec3 place{0.f};
    Color tint;
    Mode mode = Mode::Slow;
    const Sprite* picture = nullptr;
    const AudioClip* jingle = nullptr;
    Material* material = nullptr;
    GameObject* Target = nullptr;
    std::vector<float> weights;
    std::vector<int> counts;
    std::vector<std::string> names;
    std::vector<Vec2> points;
    std::vector<Color> colors;
    std::vector<const Sprite*> pictures;
    std::vector<const AudioClip*> jingles;
    std::vector<GameObject*> Targets;

    // One counter for all Pantry objects in the process, so it carries over from test to test. A
    // test that compares it has to set it to 0 first.
    static inline int awakened = 0;
    // targetAtAwake and speedAtAwake are copies taken inside Awake. They separate "was set before
    // waking" from "was set in the end", which the plain fields can't show. They are not
    // registered below, so a scene file can't write them.
    GameObject* targetAtAwake = nullptr;
    float speedAtAwake = 0.f;
    void Awake() override {
        ++awakened;
        targetAtAwake = Target;
        speedAtAwake = speed;
    }
};

// The string is the key used in a scene file and the member pointer is where its value lands. A
// member without a line here is refused as an unknown field when a file names it.
PAWLOUR_REGISTER(Pantry, c) {
    c.Field("speed", &Pantry::speed);
    c.Field("count", &Pantry::count);
    c.Field("on", &Pantry::on);
    c.Field("label", &Pantry::label);
    c.Field("spot", &Pantry::spot);
    c.Field("place", &Pantry::place);
    c.Field("tint", &Pantry::tint);
    // The names follow the order of the enumerators: Slow is 0, Fast 1, Wild 2. The error test
    // also expects them listed in this order, so a new mode has to be added in the same place in
    // both.
    c.Field("mode", &Pantry::mode, {"Slow", "Fast", "Wild"});
    c.Field("picture", &Pantry::picture);
    c.Field("jingle", &Pantry::jingle);
    c.Field("material", &Pantry::material);
    c.Field("Target", &Pantry::Target).Optional();  // this fixture is about values, not wiring
    c.Field("weights", &Pantry::weights);
    c.Field("counts", &Pantry::counts);
    c.Field("names", &Pantry::names);
    c.Field("points", &Pantry::points);
    c.Field("colors", &Pantry::colors);
    c.Field("pictures", &Pantry::pictures);
    c.Field("jingles", &Pantry::jingles);
    c.Field("Targets", &Pantry::Targets).Optional();
}

namespace {

// ---- Files for the fixtures ------------------------------------------------------------------

std::uint32_t Crc(const std::string& page) {
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        // The top bit is tested before it is shifted out, and the polynomial is mixed in when it
        // was set. For the single byte 0x01 the register starts at 0x01000000, seven plain shifts
        // bring it to 0x80000000, and the eighth leaves 0x04c11db7.
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Appends v with its lowest byte first, as Ogg headers want it: PutLE(s, 0x5eed, 4) adds the bytes
// ed 5e 00 00.
void PutLE(std::string& s, std::uint64_t v, int bytes) {
    // Past the eighth byte zeros are written without shifting, because shifting a 64-bit value by
    // 64 or more is undefined.
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xff : 0);
}

// One Ogg page (body under 255 × 255 bytes) with its checksum.
std::string OggPage(int flags, std::int64_t granule, std::uint32_t seq, const std::string& body) {
    std::string p = "OggS";
    // Added as a char, because the string literal "\0" would append nothing: it ends at its first
    // byte.
    p += '\0';
    p += static_cast<char>(flags);
    PutLE(p, static_cast<std::uint64_t>(granule), 8);
    PutLE(p, 0x5eed, 4);
    PutLE(p, seq, 4);
    // Holds the place of the checksum, which has to be zero while the checksum itself is computed.
    PutLE(p, 0, 4);
    std::string lacing;
    size_t left = body.size();
    // A packet's length is written as a run of 255s closed by one value below 255, so a length
    // that divides evenly still needs a final 0. 16 bytes give {16}, 300 give {255, 45} and 510
    // give {255, 255, 0}. Without the closing value a reader would expect the packet to go on in
    // the next page.
    for (; left >= 255; left -= 255) lacing += static_cast<char>(255);
    lacing += static_cast<char>(left);
    // The count is a single byte, which is where the limit on the body comes from: 65024 bytes
    // make 254 values of 255 and one of 254, 255 in all, while 65025 bytes would need 256.
    p += static_cast<char>(lacing.size());
    p += lacing + body;
    const std::uint32_t crc = Crc(p);
    // The checksum field sits at offset 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes, and is filled with
    // the lowest byte first. Nothing in the page may change after this.
    for (int i = 0; i < 4; ++i) p[22 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return p;
}

// A real Vorbis stream of a soft tone, encoded here: `samples` at `rate` Hz, a page for every
// 1024 of them, the last page counting them all.
std::string VorbisOf(int rate, long samples) {
    // Follows the usual libvorbis encoding order: set up info, comment, analysis state and block,
    // send three header packets, then feed samples and drain packets until the end is marked. Each
    // step relies on the state made by the one before it.
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel, variable bit rate, at a low quality, which keeps the fixture small. The rate
    // set here goes into the identification header, and the length in seconds is later derived
    // from it.
    vorbis_encode_init_vbr(&info, 1, rate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5eed);
    ogg_packet id, comments, books;
    // A Vorbis stream has to open with these three packets in this order: identification,
    // comments, codebooks. They are flushed to pages before any audio goes in, so that audio
    // begins on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
    for (ogg_packet* p : {&id, &comments, &books}) ogg_stream_packetin(&stream, p);
    std::string out;
    ogg_page page;
    // Copies the page at once, because its header and body pointers lead into the stream's own
    // buffers, which the next call on the stream may reuse.
    auto put = [&] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page)) put();
    // Runs once more after the last sample, to mark the end. For 44100 samples that is 43 passes
    // of 1024, one of 68 and a final one with n at 0.
    for (long done = 0;;) {
        const long n = std::min(1024L, samples - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // The phase counts from the start of the stream, not of the block, so the tone runs on
            // without a jump where two blocks meet.
            for (long i = 0; i < n; ++i) buffer[0][i] = 0.2f * std::sin(static_cast<float>(done + i) * 0.05f);
            done += n;
        }
        // A count of 0 tells the encoder that the input has ended. It then lets go of the blocks
        // it was holding back and sets the last granule to the real number of samples, which is
        // what the length test reads.
        vorbis_analysis_wrote(&dsp, static_cast<int>(std::max(n, 0L)));
        // A write need not yield exactly one block: the encoder waits until it has enough samples
        // ahead, so this loop may run no times or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // With no packet given here, the result goes through the bitrate manager instead. That
            // is why the block is added there next and the packets are fetched from it.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
            }
        }
        // A page for every block of samples, so that a cut in the last page leaves the others.
        while (ogg_stream_flush(&stream, &page)) put();
        // Leaves after the draining above, not before it, so that the packets released by the end
        // mark still reach the stream.
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) put();
    // Taken down in the reverse of the set-up order: the block refers to the analysis state, and
    // that refers to info, so info has to go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Two seconds at 22050 Hz.
std::string TwoSecondOgg() { return VorbisOf(22050, 44100); }

// The attributes land in the root tag. The XML declaration and the comment in front of it make the
// size reader step over both before it reaches <svg>.
std::string Svg(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><circle r=\"3\"/></svg>\n";
}

// Replaces a file that is already there, which tests use to rewrite build.json case by case.
// Binary mode keeps the Ogg bytes as they are, and the unnamed stream closes at the end of the
// statement, so the file is complete when a loader opens it next.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Owns a data folder laid out as the loaders expect: art, sounds and, once a test writes one,
// scenes. The process id and the test's name are in the path, so tests running side by side don't
// touch each other's files. It has to be made inside a running test, because the name is read from
// gtest.
class DataFolder {
public:
    DataFolder() {
        dir_ = fs::temp_directory_path() / ("pawlour-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a stopped run with the same process id and test name may have left, as its
        // destructor would not have run.
        fs::remove_all(dir_);
        // The two pictures cover both ways to a size: the duck gives width and height, one of them
        // with a unit, while the water has just a viewBox, with mixed separators. The water also
        // has a side file that moves its pivot; the duck does without.
        Write(dir_ / "art" / "duck.svg", Svg("width=\"250\" height=\"100px\" viewBox=\"0 0 250 100\""));
        Write(dir_ / "art" / "water.svg", Svg("viewBox=\"0, 0, 820 260\""));
        Write(dir_ / "art" / "water.json", R"({"pivot": [0.5, 0]})");
        Write(dir_ / "sounds" / "squeak.ogg", TwoSecondOgg());
    }
    ~DataFolder() { fs::remove_all(dir_); }
    [[nodiscard]] std::string Dir() const { return dir_.string(); }
    // Builds the path whether or not the file is there, so a test can ask for a scene that was
    // never written.
    [[nodiscard]] std::string Scene(const std::string& name) const { return (dir_ / "scenes" / (name + ".json")).string(); }
    void WriteScene(const std::string& name, const std::string& text) const { Write(Scene(name), text); }

private:
    fs::path dir_;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() { rt.AssetLibrary().SetDataDir(data.Dir()); }
    // The name passed along is a label for error messages. No such file is written in the data
    // folder; the scene comes from the text.
    std::optional<std::string> Load(const std::string& text) { return LoadSceneText(rt, text, "data/scenes/1bathing.json"); }

    // Declared before the runtime and therefore destroyed after it, so the folder outlasts the
    // runtime that was pointed at it.
    DataFolder data;
    Runtime rt;
};

// ---- Loading -----------------------------------------------------------------------------

constexpr const char* kEveryKind = R"({"objects": [
  {"name": "Kitchen", "tag": "shampo", "position": [1, 2], "rotation": 30, "scale": [2, 3],
   "components": [{"type": "Pantry", "speed": 2.5, "count": -4, "on": true, "label": "hi",
                   "spot": [1, 2], "place": [1, 2, 3], "tint": [0.5, 0.25, 1, 1.5], "mode": "Wild",
                   "picture": "duck", "jingle": "squeak", "material": "scroll", "Target": "Tub/Water",
                   "weights": [1, 0.5], "counts": [3, 2, 1], "names": ["a", "b"],
                   "points": [[0, 1], [2, 3]], "colors": ["#FF000080", [0, 1, 0]],
                   "pictures": ["duck", "water", null], "jingles": ["squeak"],
                   "Targets": ["Tub", "Drain", null]}]},
  {"name": "Tub", "active": false, "transform": {"position": [0, -2, 1]},
   "children": [{"name": "Water", "components": [
       {"type": "SpriteDisplay", "sprite": "water", "material": "scroll", "sortingOrder": 3},
       {"type": "BoxCollider", "enabled": false, "size": [2, 1, 1]}]},
     {"name": "Rim", "children": [{"name": "Drain"}]}]}
]})";

TEST_F(SceneLoaderTest, SceneFileWithEveryFieldKindLoadsIntoItsComponents) {
    ASSERT_EQ(Load(kEveryKind), std::nullopt);
    GameObject* kitchen = rt.Find("Kitchen");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->Tag(), "shampo");
    // The file gives two numbers for position and scale and one for rotation. The missing parts
    // are filled in so that a flat scene works: z is 0 for the position and 1 for the scale, and
    // the single angle turns about z.
    EXPECT_EQ(kitchen->LocalPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(kitchen->LocalEulerAngles(), Vec3(0, 0, 30));
    EXPECT_EQ(kitchen->LocalScale(), Vec3(2, 3, 1));
    const Pantry& p = *kitchen->Get<Pantry>();
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.count, -4);
    EXPECT_TRUE(p.on);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.spot, Vec2(1, 2));
    EXPECT_EQ(p.place, Vec3(1, 2, 3));
    EXPECT_EQ(p.tint, (Color{0.5f, 0.25f, 1.f, 1.5f}));  // alpha above 1 is kept
    EXPECT_EQ(p.mode, Pantry::Mode::Wild);
    ASSERT_NE(p.picture, nullptr);
    EXPECT_EQ(p.picture->name, "duck");
    // 250 by 100 SVG pixels come out as 2.5 by 1 units, so 100 pixels make a unit. The water
    // further down follows the same rule: 820 by 260 becomes 8.2 by 2.6.
    EXPECT_EQ(p.picture->size, Vec2(2.5f, 1.f));
    ASSERT_NE(p.jingle, nullptr);
    // 44100 samples at 22050 Hz.
    EXPECT_FLOAT_EQ(p.jingle->length, 2.f);
    ASSERT_NE(p.material, nullptr);
    EXPECT_EQ(p.weights, (std::vector<float>{1.f, 0.5f}));
    EXPECT_EQ(p.counts, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.points, (std::vector<Vec2>{{0, 1}, {2, 3}}));
    // In the hex form the last pair is alpha, so 80 is 128 out of 255. The list form with three
    // numbers gets an alpha of 1.
    EXPECT_EQ(p.colors, (std::vector<Color>{{1, 0, 0, 128.f / 255.f}, {0, 1, 0, 1}}));
    ASSERT_EQ(p.pictures.size(), 3u);
    EXPECT_EQ(p.pictures[0], p.picture);  // loaded once, shared
    EXPECT_EQ(p.pictures[2], nullptr);
    EXPECT_EQ(p.jingles, (std::vector<const AudioClip*>{p.jingle}));

    GameObject* tub = rt.Find("Tub");
    ASSERT_NE(tub, nullptr);
    EXPECT_FALSE(tub->ActiveSelf());
    EXPECT_EQ(tub->LocalPosition(), Vec3(0, -2, 1));
    ASSERT_EQ(tub->ChildCount(), 2);
    GameObject& water = tub->Child(0);
    EXPECT_EQ(water.Name(), "Water");
    EXPECT_EQ(p.Target, &water);
    // "Drain" is found by its bare name two levels down, because no other object has that name.
    // Tub being inactive doesn't hide it or its descendants from references, and a null in the
    // list keeps its place instead of being dropped.
    EXPECT_EQ(p.Targets, (std::vector<GameObject*>{tub, &tub->Child(1).Child(0), nullptr}));
    const SpriteDisplay& sd = *water.Get<SpriteDisplay>();
    EXPECT_EQ(sd.sortingOrder, 3);
    EXPECT_EQ(sd.sprite->size, Vec2(8.2f, 2.6f));
    EXPECT_EQ(sd.sprite->pivot, Vec2(0.5f, 0.f));
    EXPECT_EQ(sd.material, p.material);  // one material for everyone who names it
    EXPECT_FALSE(water.Get<BoxCollider>()->Enabled());
    EXPECT_EQ(water.Get<BoxCollider>()->size, Vec3(2, 1, 1));
}

TEST_F(SceneLoaderTest, EveryComponentWakesWithAllItsFieldsInPlace) {
    Pantry::awakened = 0;
    // The reference points forwards, at an object later in the file.
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Pantry", "speed": 3, "Target": "B"}]},
        {"name": "B"}]})"),
              std::nullopt);
    EXPECT_EQ(Pantry::awakened, 1);
    const Pantry& p = *rt.Find("A")->Get<Pantry>();
    // Both halves matter: B must exist before A's reference is resolved, and the reference must be
    // in place before A wakes. A loader that woke objects as it read them would leave null here.
    EXPECT_EQ(p.targetAtAwake, rt.Find("B"));
    EXPECT_EQ(p.speedAtAwake, 3.f);
}

TEST_F(SceneLoaderTest, AnimatorStatesLoadAsKeyframeTracks) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Water", "components": [
        {"type": "SpriteDisplay"},
        {"type": "Animator", "enabled": false, "defaultState": "Wave", "states": [
          {"name": "Still", "tracks": []},
          {"name": "Wave", "loop": false, "tracks": [
            {"property": "Position", "keys": [[0, [0, -3.9, 0]], [1, [0.06, -3.84, 0]]]},
            {"property": "Alpha", "keys": [[0, 1], [2, 0.5]]}]}]}]}]})"),
              std::nullopt);
    const Animator& a = *rt.Find("Water")->Get<Animator>();
    EXPECT_FALSE(a.Enabled());
    EXPECT_EQ(a.defaultState, "Wave");
    ASSERT_EQ(a.states.size(), 2u);
    const Animator::State& wave = a.states[1];
    EXPECT_FALSE(wave.loop);
    // "Still" says nothing about looping, so this checks that a state loops unless told otherwise.
    EXPECT_TRUE(a.states[0].loop);
    ASSERT_EQ(wave.tracks.size(), 2u);
    EXPECT_EQ(wave.tracks[0].property, Animator::Property::Position);
    EXPECT_EQ(wave.tracks[0].keys[1].value, Vec3(0.06f, -3.84f, 0.f));
    EXPECT_EQ(wave.tracks[1].property, Animator::Property::Alpha);
    // An Alpha key holds a single number where a Position key holds three. It is kept in the x of
    // the same vector type.
    EXPECT_EQ(wave.tracks[1].keys[1].value.x, 0.5f);
    // The state lasts as long as its longest track: the Position keys end at 1 and the Alpha keys
    // at 2.
    EXPECT_EQ(wave.Length(), 2.f);
}

// ---- Errors ------------------------------------------------------------------------------

struct ErrorCase {
    const char* what;
    std::string text;
    std::string line;
};

// Puts one component on Toy1, next to a Tub with two children both called Water. The twins are
// what makes the bare name "Water" ambiguous, and Tub lets a path fail at its second step instead
// of its first.
std::string OneObject(const std::string& component) {
    return R"({"objects": [{"name": "Tub", "children": [{"name": "Water"}, {"name": "Water"}]},
                          {"name": "Toy1", "components": [)" +
           component + "]}]}";
}

const std::string kFile = "data/scenes/1bathing.json";
// Built from kFile, so it has to stay below it: namespace-scope strings in one source file are
// initialised from top to bottom.
const std::string kToy = kFile + ": object \"Toy1\": ";

TEST_F(SceneLoaderTest, EachKindOfBadFileEndsInOneLineNamingFileObjectAndField) {
    // A fault inside nested data is reported as a path from the outside in, with items counted
    // from 0: "item 1" is the second entry. The table is built inside the test because the missing
    // asset lines contain the data folder's path.
    const ErrorCase cases[] = {
        {"unknown field", OneObject(R"({"type": "Pantry", "myPoss": 1})"),
         kToy + "component \"Pantry\": unknown field \"myPoss\""},
        {"unknown component", OneObject(R"({"type": "dgg"})"), kToy + "unknown component \"dgg\""},
        {"component without type", OneObject(R"({"speed": 1})"), kToy + "every component needs a \"type\""},
        {"string for an int", OneObject(R"({"type": "Pantry", "count": "3"})"),
         kToy + "component \"Pantry\": field \"count\": expected an integer, got a string"},
        {"fraction for an int", OneObject(R"({"type": "Pantry", "count": 1.5})"),
         kToy + "component \"Pantry\": field \"count\": expected an integer, got 1.5"},
        {"number for a bool", OneObject(R"({"type": "Pantry", "on": 1})"),
         kToy + "component \"Pantry\": field \"on\": expected true or false, got a number"},
        {"short vector", OneObject(R"({"type": "Pantry", "place": [1, 2]})"),
         kToy + "component \"Pantry\": field \"place\": expected [x, y, z]"},
        {"unknown enum name", OneObject(R"({"type": "Pantry", "mode": "Fastest"})"),
         kToy + "component \"Pantry\": field \"mode\": \"Fastest\" is not one of Slow, Fast, Wild"},
        {"bad colour", OneObject(R"({"type": "Pantry", "tint": "#12345"})"),
         kToy + "component \"Pantry\": field \"tint\": expected [r, g, b], [r, g, b, a] or \"#RRGGBB\", got \"#12345\""},
        {"scalar for a list", OneObject(R"({"type": "Pantry", "counts": 3})"),
         kToy + "component \"Pantry\": field \"counts\": expected a list, got a number"},
        {"bad list item", OneObject(R"({"type": "Pantry", "names": ["a", 2]})"),
         kToy + "component \"Pantry\": field \"names\": item 1: expected a string, got a number"},
        {"dangling child path", OneObject(R"({"type": "Pantry", "Target": "Tub/Soap"})"),
         kToy + "component \"Pantry\": field \"Target\": no object at \"Tub/Soap\" (\"Tub\" has no child \"Soap\")"},
        {"dangling name", OneObject(R"({"type": "SpriteButton", "target": "BathScene"})"),
         kToy + "component \"SpriteButton\": field \"target\": no object at \"BathScene\""},
        {"dangling list item", OneObject(R"({"type": "Pantry", "Targets": ["Tub", "Towel"]})"),
         kToy + "component \"Pantry\": field \"Targets\": item 1: no object at \"Towel\""},
        {"ambiguous name", OneObject(R"({"type": "Pantry", "Target": "Water"})"),
         kToy + "component \"Pantry\": field \"Target\": \"Water\" names 2 objects; give its path from a root"},
        {"missing sprite", OneObject(R"({"type": "SpriteDisplay", "sprite": "towel"})"),
         kToy + "component \"SpriteDisplay\": field \"sprite\": no sprite \"towel\" (" + data.Dir() +
             "/art/towel.svg: cannot be read)"},
        {"missing sound", OneObject(R"({"type": "AudioSource", "clip": "rub"})"),
         kToy + "component \"AudioSource\": field \"clip\": no sound \"rub\" (" + data.Dir() +
             "/sounds/rub.ogg: cannot be read)"},
        {"bad enabled flag", OneObject(R"({"type": "Pantry", "enabled": "no"})"),
         kToy + "component \"Pantry\": \"enabled\": expected true or false, got a string"},
        {"keys out of order", OneObject(R"({"type": "Animator", "states": [{"name": "s", "tracks": [
            {"property": "Scale", "keys": [[1, [1, 1, 1]], [0.5, [2, 2, 2]]]}]}]})"),
         kToy + "component \"Animator\": field \"states\": item 0: field \"tracks\": item 0: key 1: keys must be in "
                "time order"},
        {"state without a name", OneObject(R"({"type": "Animator", "states": [{"loop": false}]})"),
         kToy + "component \"Animator\": field \"states\": item 0: missing field \"name\""},
        {"key that is not [time, value]", OneObject(R"({"type": "Animator", "states": [{"name": "s", "tracks": [
            {"property": "Alpha", "keys": [[0]]}]}]})"),
         kToy + "component \"Animator\": field \"states\": item 0: field \"tracks\": item 0: field \"keys\": item 0: "
                "expected [time, value]"},
        {"unknown track property", OneObject(R"({"type": "Animator", "states": [{"name": "s", "tracks": [
            {"property": "Colour", "keys": []}]}]})"),
         kToy + "component \"Animator\": field \"states\": item 0: field \"tracks\": item 0: field \"property\": "
                "\"Colour\" is not one of Position, Rotation, Scale, ColorRGB, Alpha"},
        {"states on another class", OneObject(R"({"type": "Pantry", "states": []})"),
         kToy + "component \"Pantry\": unknown field \"states\""},
        {"unknown object key", R"({"objects": [{"name": "Toy1", "postion": [0, 0]}]})",
         kToy + "unknown key \"postion\""},
        {"bad active flag", R"({"objects": [{"name": "Toy1", "active": 0}]})",
         kToy + "\"active\": expected true or false, got a number"},
        {"bad position", R"({"objects": [{"name": "Toy1", "position": [0]}]})",
         kToy + "\"position\": expected [x, y] or [x, y, z]"},
        {"transform twice", R"({"objects": [{"name": "Toy1", "position": [0, 0], "transform": {}}]})",
         kToy + "\"position\" is given both in and beside \"transform\""},
        {"nameless child", R"({"objects": [{"name": "Tub", "children": [{"tag": "x"}]}]})",
         kFile + ": object \"Tub\": children[0]: needs a \"name\""},
        {"no object list", R"({"things": []})", kFile + ": expected an object with an \"objects\" list"},
        {"cut short", "{\"objects\": [\n  {\"name\": \"Toy1\",\n",
         kFile + ": malformed JSON at line 3, column 1: syntax error while parsing object key - "
                 "unexpected end of input; expected string literal"},
        {"stray comma", "{\"objects\": [\n  {\"name\": \"Toy1\"},\n]}",
         kFile + ": malformed JSON at line 3, column 1: syntax error while parsing value - unexpected ']'; "
                 "expected '[', '{', or a literal"},
        {"empty file", "", kFile + ": malformed JSON at line 1, column 1: syntax error while parsing value - "
                                   "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime fresh;  // a clean scene for each case
        fresh.AssetLibrary().SetDataDir(data.Dir());
        Pantry::awakened = 0;
        // The result is an optional, and an empty one equals no string, so a bad file that loads
        // without complaint fails here too.
        EXPECT_EQ(LoadSceneText(fresh, c.text, kFile), c.line);
        EXPECT_TRUE(fresh.Objects().empty());
        // Together with the empty object list this shows that the fault was found before building
        // began, not cleaned up afterwards: no Pantry ever woke.
        EXPECT_EQ(Pantry::awakened, 0);
    }
}

TEST_F(SceneLoaderTest, TreeNestedTooDeepIsAnErrorNotACrash) {
    std::string deep = R"({"name": "Bottom"})";
    // Builds the text from the inside out, each pass wrapping it in one more parent. 5000 levels
    // is far past the limit of 100, deep enough that unguarded recursion could run out of stack.
    for (int i = 0; i < 5000; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
    const auto error = Load(R"({"objects": [)" + deep + "]}");
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->ends_with(": objects nested more than 100 deep")) << error->substr(error->size() - 80);
    EXPECT_TRUE(rt.Objects().empty());
}

TEST_F(SceneLoaderTest, BadFileLeavesTheRunningSceneAsItWas) {
    GameObject& kept = rt.Create("BgSoundController");
    // The error sits in the last object: everything before it is sound.
    const auto error = Load(R"({"objects": [{"name": "A", "components": [{"type": "Pantry"}]},
                                          {"name": "B", "children": [{"name": "C"}]},
                                          {"name": "Toy1", "components": [{"type": "Pantry", "myPoss": 1}]}]})");
    EXPECT_EQ(error, kToy + "component \"Pantry\": unknown field \"myPoss\"");
    // A and B, with its child C, come before the fault and are valid on their own. That they are
    // missing too shows that a file is taken whole or not at all.
    EXPECT_EQ(rt.Objects(), (std::vector<GameObject*>{&kept}));
    EXPECT_EQ(rt.Roots(), (std::vector<GameObject*>{&kept}));
}

TEST_F(SceneLoaderTest, MissingFileOrAFolderIsOneLine) {
    EXPECT_EQ(LoadSceneFile(rt, data.Scene("nowhere")), data.Scene("nowhere") + ": cannot be read");
    fs::create_directories(data.Scene("folder"));  // a folder opens as a stream on Linux
    // Opening succeeds for a folder and only the reading fails, so a loader that checks just the
    // opening would go on with empty text and report malformed JSON instead.
    EXPECT_EQ(LoadSceneFile(rt, data.Scene("folder")), data.Scene("folder") + ": cannot be read");
}

// ---- Through the scene list -----------------------------------------------------------------

TEST_F(SceneLoaderTest, SceneListBuildsFileScenesAndCodeScenesWin) {
    Write(fs::path(data.Dir()) / "build.json", R"({"scenes": ["Kitchen", "Coded", "Broken"]})");
    data.WriteScene("Kitchen", R"({"objects": [{"name": "Sink", "components": [{"type": "SpriteDisplay", "sprite": "duck"}]}]})");
    data.WriteScene("Coded", R"({"objects": [{"name": "FromFile"}]})");
    data.WriteScene("Broken", R"({"objects": [{"name": "Sink", "components": [{"type": "Sink"}]}]})");
    // "Coded" also has a scene file, and the two create differently named objects, so the later
    // lookups tell which one was used. Returning an empty optional reports success.
    RegisterCodeScene("Coded", [](Runtime& r) -> std::optional<std::string> {
        r.Create("FromCode");
        return std::nullopt;
    });
    Runtime game;
    std::string error;
    // The data folder is passed just here and never set on the game's asset library by the test,
    // yet the Kitchen's sprite is found later, so this call has to pass it on.
    ASSERT_TRUE(SetUpScenes(game, data.Dir(), error)) << error;
    game.SceneList().Load("Kitchen");
    // The test runs a frame after each request before it looks at the scene. The lookups below
    // rely on the change being complete by then.
    game.Frame(Runtime::kFrameTime);
    ASSERT_NE(game.Find("Sink"), nullptr);
    EXPECT_EQ(game.Find("Sink")->Get<SpriteDisplay>()->sprite->size, Vec2(2.5f, 1.f));
    game.SceneList().Load("Coded");
    game.Frame(Runtime::kFrameTime);
    EXPECT_NE(game.Find("FromCode"), nullptr);
    EXPECT_EQ(game.Find("FromFile"), nullptr);
    // A broken file asked for during play is refused, and the running scene keeps running.
    LogCapture log;
    game.SceneList().Load("Broken");
    game.Frame(Runtime::kFrameTime);
    // The refusal goes to the log and not to LastError, which stays empty. The active name and the
    // coded scene's object have to stay as well, so the old scene can't be torn down before the
    // new file has been checked.
    EXPECT_FALSE(game.SceneList().LastError());
    EXPECT_TRUE(log.Has(data.Scene("Broken") + ": object \"Sink\": unknown component \"Sink\"; the running scene keeps running"));
    EXPECT_EQ(game.SceneList().ActiveName(), "Coded");
    EXPECT_NE(game.Find("FromCode"), nullptr);
}

// "next" says which scenes may follow each one (what the painter prepares for); a name the
// build does not list is a mistake of the file, reported like its other faults.
TEST_F(SceneLoaderTest, BuildListGivesTheScenesThatMayFollowEachAndRefusesStrangeNames) {
    const fs::path build = fs::path(data.Dir()) / "build.json";
    Write(build, R"({"scenes": ["Hall", "Kitchen", "Garden"], "next": {"Hall": ["Kitchen", "Garden"], "Kitchen": ["Hall"]}})");
    Runtime game;
    std::string error;
    ASSERT_TRUE(SetUpScenes(game, data.Dir(), error)) << error;
    EXPECT_EQ(game.SceneList().Followers("Hall"), (std::vector<std::string>{"Kitchen", "Garden"}));
    EXPECT_EQ(game.SceneList().Followers("Kitchen"), (std::vector<std::string>{"Hall"}));
    // Garden is a listed scene without an entry under "next". That is allowed and means no
    // followers.
    EXPECT_TRUE(game.SceneList().Followers("Garden").empty());

    struct Case {
        const char* next;
        std::string error;
    };
    // One case for each level of the structure: "next" itself, its keys, the value under a key,
    // and the entries of that list. Names are quoted in the message, while the stray number 3
    // appears as it stands in the file.
    const Case cases[] = {
        {R"([])", R"("next" must be an object of scene names and lists of them)"},
        {R"({"Attic": ["Hall"]})", R"("next" names "Attic", which the build does not list)"},
        {R"({"Hall": "Kitchen"})", R"("next": "Hall" must be a list of scene names)"},
        {R"({"Hall": ["Attic"]})", R"("next": "Hall" lists "Attic", which is not a scene of the build)"},
        {R"({"Hall": [3]})", R"("next": "Hall" lists 3, which is not a scene of the build)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Write(build, std::string(R"({"scenes": ["Hall", "Kitchen"], "next": )") + c.next + "}");
        Runtime other;
        // Emptied so that the message of the previous case can't stand in for one that was not
        // written.
        error.clear();
        EXPECT_FALSE(SetUpScenes(other, data.Dir(), error));
        EXPECT_EQ(error, build.string() + ": " + c.error);
    }
}

// A scene file names its art before it is built: every sprite of every field, lists and
// inactive objects included, once for each scale it shows at (the Kitchen is scaled by 3).
TEST_F(SceneLoaderTest, SceneFileNamesEverySpriteItsFieldsNameOnceForEachScale) {
    SceneFile file;
    // Reading takes the asset library and no runtime objects, so the sprites are known while
    // nothing has been built yet.
    ASSERT_EQ(ReadSceneText(rt.AssetLibrary(), kEveryKind, "data/scenes/1bathing.json", file), std::nullopt);
    std::vector<std::pair<std::string, float>> uses;
    for (const SceneFile::SpriteUse& u : file.Sprites()) uses.emplace_back(u.sprite->name, u.scale);
    // The Kitchen's scale is [2, 3] and the larger side counts. Its duck appears as "picture" and
    // again in "pictures" but is listed once at 3, its water is listed at 3, and the null adds
    // nothing. The water inside the unscaled, inactive Tub is a separate use at 1.
    EXPECT_EQ(uses, (std::vector<std::pair<std::string, float>>{{"duck", 3.f}, {"water", 3.f}, {"water", 1.f}}));
    EXPECT_TRUE(SceneFile{}.Sprites().empty());
}

// The executable: a scene file cut short stops it with code 2 and a line naming the file,
// whether that scene starts the build or is asked for with --scene.
TEST_F(SceneLoaderTest, GameExitsWithCode2OnASceneFileCutShort) {
    Write(fs::path(data.Dir()) / "build.json", R"({"scenes": ["First", "Second"]})");
    const std::string whole = R"({"objects": [{"name": "Sink", "components": [{"type": "SpriteDisplay"}]}]})";
    const std::string cut = whole.substr(0, whole.size() / 2);
    struct Case {
        const char* what;
        // sceneOption is glued straight onto the command, so it brings its own leading space, and
        // it stays empty when the scene that starts the build is the broken one.
        std::string first, second, sceneOption, broken;
    };
    // Exactly one of the two files is cut in each case, so the path in the message shows which
    // scene was refused.
    const Case cases[] = {
        {"first scene", cut, whole, "", "First"},
        {"asked-for scene", whole, cut, " --scene Second", "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.WriteScene("First", c.first);
        data.WriteScene("Second", c.second);
        const std::string err = data.Dir() + "/stderr.txt";
        // The single quotes keep each path one word for the shell. Normal output is thrown away
        // and errors go to a file, so they can be read once the program has ended.
        const std::string command = std::string(PAWLOUR_BINARY) + " --headless --seconds 1 --data '" + data.Dir() +
                                    "' --settings '" + data.Dir() + "/settings.db'" + c.sceneOption +
                                    " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status and not the exit code, which must be unpacked with
        // WEXITSTATUS. That has a meaning only if the process ended by itself, hence the ASSERT
        // first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        std::string line;
        std::getline(in, line);
        EXPECT_TRUE(line.starts_with("pawlour: " + data.Scene(c.broken) + ": malformed JSON at line 1, column ")) << line;
    }
}

// ---- Cloning templates ------------------------------------------------------------------------

TEST_F(SceneLoaderTest, CloneCopiesTheTreeAndPointsInnerReferencesIntoTheCopy) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Wallet"},
        {"name": "Coin", "active": false, "tag": "coin", "position": [1, 2, 0], "components": [
            {"type": "Pantry", "speed": 4, "Target": "Coin/Shine", "Targets": ["Coin/Shine", "Wallet"]},
            {"type": "Animator", "states": [{"name": "Spin", "tracks": [
                {"property": "Rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 360]]]}]}]}],
         "children": [{"name": "Shine", "components": [{"type": "SpriteDisplay", "sprite": "duck", "color": [1, 1, 1, 0.5]}]}]}]})"),
              std::nullopt);
    GameObject& coin = *rt.Find("Coin");
    GameObject& wallet = *rt.Find("Wallet");
    // Switched off after loading, so the clone has to take the flag from the live template and not
    // from the file.
    coin.Get<Pantry>()->SetEnabled(false);
    Pantry::awakened = 0;

    GameObject& copy = rt.Clone(coin, &wallet);
    EXPECT_NE(&copy, &coin);
    EXPECT_EQ(copy.Name(), "Coin");
    EXPECT_EQ(copy.Tag(), "coin");
    EXPECT_EQ(copy.Parent(), &wallet);
    EXPECT_FALSE(copy.ActiveSelf());  // the template's flag
    EXPECT_EQ(copy.LocalPosition(), Vec3(1, 2, 0));
    ASSERT_EQ(copy.ChildCount(), 1);
    GameObject& shine = copy.Child(0);
    EXPECT_NE(&shine, &coin.Child(0));
    EXPECT_EQ(shine.Get<SpriteDisplay>()->color.a, 0.5f);
    // Assets are shared by pointer. Only the objects and their components are duplicated, not the
    // sprites they show.
    EXPECT_EQ(shine.Get<SpriteDisplay>()->sprite, coin.Child(0).Get<SpriteDisplay>()->sprite);
    const Pantry& p = *copy.Get<Pantry>();
    EXPECT_FALSE(p.Enabled());
    EXPECT_EQ(p.speed, 4.f);
    EXPECT_EQ(p.Target, &shine);                                          // inside: into the copy
    EXPECT_EQ(p.Targets, (std::vector<GameObject*>{&shine, &wallet}));  // outside: kept
    EXPECT_EQ(coin.Get<Pantry>()->Target, &coin.Child(0));              // the template is untouched
    ASSERT_EQ(copy.Get<Animator>()->states.size(), 1u);
    EXPECT_EQ(copy.Get<Animator>()->states[0].name, "Spin");

    copy.SetActive(true);
    // Coin was inactive from the start, so neither the template nor the fresh copy has woken yet,
    // and the one Awake belongs to the copy. It runs when the object becomes active even though
    // the Pantry itself is disabled.
    EXPECT_EQ(Pantry::awakened, 1);
    EXPECT_EQ(copy.Get<Pantry>()->targetAtAwake, &shine);
}

TEST_F(SceneLoaderTest, ActiveCloneWakesWithItsReferencesAlreadyInTheCopy) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Balloon", "components": [{"type": "Pantry", "Target": "Balloon/String"}],
                                   "children": [{"name": "String"}]}]})"),
              std::nullopt);
    GameObject& balloon = *rt.Find("Balloon");
    GameObject& copy = rt.Clone(balloon);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // This clone is active as soon as it is made, so it wakes within Clone. If references were
    // redirected after waking, the snapshot would hold the template's String instead of the
    // copy's.
    EXPECT_EQ(copy.Get<Pantry>()->targetAtAwake, &copy.Child(0));
}

TEST_F(SceneLoaderTest, CloneLeavesOutWhatIsBeingRemovedAndCanGoUnderItsTemplate) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Tile", "children": [{"name": "Icon"}, {"name": "Old"}]}]})"), std::nullopt);
    GameObject& tile = *rt.Find("Tile");
    rt.Remove(tile.Child(1));  // takes effect at the end of the frame
    // The copy becomes a child of the very object being copied. Its single child shows that
    // neither Old nor the copy itself was picked up; walking the live child list after attaching
    // the copy could take it in.
    GameObject& copy = rt.Clone(tile, &tile);
    EXPECT_EQ(copy.Parent(), &tile);
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_EQ(copy.Child(0).Name(), "Icon");
}

// ---- Assets ------------------------------------------------------------------------------------

TEST(SvgSizeTest, WidthAndHeightElseTheViewBox) {
    struct Case {
        std::string attributes;
        std::optional<Vec2> size;
    };
    // Width and height win over the viewBox when both can be used. Absolute units count at 96
    // pixels to the inch, so 1in and 2.54cm are both 96. A percentage has nothing to refer to and
    // falls back to the viewBox, whose last two numbers are the size. A viewBox with no width
    // gives no size at all.
    const Case cases[] = {
        {R"(width="820" height="260")", Vec2(820, 260)},
        {R"(width="820px" height='260px' viewBox="0 0 1 1")", Vec2(820, 260)},
        {R"(width="1in" height="2.54cm")", Vec2(96, 96)},
        {R"(viewBox="0 0 300 150")", Vec2(300, 150)},
        {R"(width="100%" height="100%" viewBox="-10,-10,40,20")", Vec2(40, 20)},
        {R"(width="100%")", std::nullopt},
        {R"(viewBox="0 0 0 10")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string error;
        EXPECT_EQ(SvgPixelSize(Svg(c.attributes), error), c.size);
        if (!c.size) {
            EXPECT_FALSE(error.empty());
        }
    }
    // The document contains an <svg> with good numbers, but one level down: the size is taken from
    // the root element alone.
    std::string error;
    EXPECT_EQ(SvgPixelSize("<html><svg width=\"1\" height=\"1\"/></html>", error), std::nullopt);
    EXPECT_EQ(error, "the root element is <html>, not <svg>");
}

// The rasterizer reads a document its own way; a picture it would find no size in is never
// handed to it (it would draw nothing and keep what it parsed).
TEST(SvgSizeTest, OnlyAPictureTheRasterizerMeasuresTheSameIsDrawn) {
    struct Case {
        std::string text;
        bool drawn;
    };
    // Stricter than SvgPixelSize: centimetres or a lone viewBox give a size there but are refused
    // here. Spacing, quote style and other attributes do no harm, whereas a viewBox of three
    // numbers, a character reference in a number or a nested <svg> does. Of the three texts with
    // comments, the two with a ">" inside the comment are refused, and the one whose comment has
    // none before its end is drawn.
    const Case cases[] = {
        {Svg(R"(width="20" height="10px" viewBox="0 0 20 10")"), true},
        {Svg(R"(width = '20' style="fill:red" height="10")"), true},
        {Svg(R"(width="2cm" height="10")"), false},
        {Svg(R"(viewBox="0 0 20 10")"), false},
        {Svg(R"(viewBox="0 0 11" width="20" height="10")"), false},
        {Svg(R"(width="&#50;0" height="10")"), false},
        {"<svg width='10' height='10'><!-- > < svg width='0' > --></svg>", false},
        {"<!-- > <defs > --><svg width='10' height='10'/>", false},
        {"<svg width='10' height='10'><svg width='0' height='0'/></svg>", false},
        {"<!-- <svg width='0' --><svg width='10' height='10'/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SvgDrawnAsMeasured(c.text), c.drawn);
    }
}

TEST(OggLengthTest, LastGranuleOverTheSampleRate) {
    const fs::path dir = fs::temp_directory_path() / ("pawlour-ogg-" + std::to_string(::getpid()));
    const std::string whole = TwoSecondOgg();
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<float> least, most;  // none: refused
    };
    // Length is the last complete page's granule divided by the sample rate: 24000 samples at
    // 48000 Hz are 0.5 seconds. The Opus case is built from well-formed pages with correct
    // checksums, marked as first and last, so it has to be refused for its content and not for its
    // framing. 200 bytes end before any audio page, so there is no granule to count.
    const Case cases[] = {
        {"whole", whole, 2.f, 2.f},
        {"at 48000 Hz", VorbisOf(48000, 24000), 0.5f, 0.5f},
        // The last whole page counts fewer samples than the end.
        {"last page cut short", whole.substr(0, whole.size() - 20), 1.5f, 1.99f},
        {"trailing bytes", whole + "junk", 2.f, 2.f},
        {"not ogg", "RIFF....WAVEfmt ", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt},
        {"ogg but not vorbis", OggPage(2, 0, 0, "OpusHead........") + OggPage(4, 48000, 1, "x"), std::nullopt,
         std::nullopt},
        {"only the headers", whole.substr(0, 200), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(dir / "clip.ogg", c.bytes);
        std::string error;
        const auto length = OggVorbisLength((dir / "clip.ogg").string(), error);
        // Whether a lower bound is given decides which outcome is expected: a length in that
        // range, or a refusal that also says why.
        if (c.least) {
            ASSERT_TRUE(length) << error;
            EXPECT_GE(*length, *c.least);
            EXPECT_LE(*length, *c.most);
        } else {
            EXPECT_FALSE(length);
            EXPECT_FALSE(error.empty());
        }
    }
    fs::remove_all(dir);
}

TEST(AssetsTest, EachAssetIsLoadedOnceAndShared) {
    DataFolder data;
    Assets assets(data.Dir());
    const Sprite* duck = assets.FindSprite("duck");
    ASSERT_NE(duck, nullptr);
    EXPECT_EQ(duck->path, data.Dir() + "/art/duck.svg");
    // The duck has no side file, so its pivot is the middle of the picture.
    EXPECT_EQ(duck->pivot, Vec2(0.5f, 0.5f));
    // With the file gone, a second lookup can only succeed from memory.
    fs::remove(fs::path(data.Dir()) / "art" / "duck.svg");
    EXPECT_EQ(assets.FindSprite("duck"), duck);  // not read again
    EXPECT_EQ(assets.FindClip("squeak"), assets.FindClip("squeak"));
    // Compares addresses, since GetMaterial returns a reference: one name leads to one object, and
    // different names to different objects. The data folder holds no file for either name.
    EXPECT_EQ(&assets.GetMaterial("scroll"), &assets.GetMaterial("scroll"));
    EXPECT_NE(&assets.GetMaterial("scroll"), &assets.GetMaterial("other"));
    // The picture itself is in order, so the refusal has to come from its side file. A bad pivot
    // makes the sprite fail as a whole instead of falling back to the centre.
    Write(fs::path(data.Dir()) / "art" / "bent.svg", Svg("width=\"10\" height=\"10\""));
    Write(fs::path(data.Dir()) / "art" / "bent.json", R"({"pivot": "bottom"})");
    std::string error;
    EXPECT_EQ(assets.FindSprite("bent", &error), nullptr);
    EXPECT_EQ(error, data.Dir() + "/art/bent.json: expected {\"pivot\": [x, y]}");
}

// The project's own art and sounds must all be readable.
TEST(AssetsTest, EveryProjectSpriteAndClipReads) {
    Assets assets(PAWLOUR_DATA_DIR);
    for (auto [folder, ext] : {std::pair{"art", ".svg"}, std::pair{"sounds", ".ogg"}}) {
        const fs::path dir = fs::path(PAWLOUR_DATA_DIR) / folder;
        // A folder that doesn't exist is passed over, so the test also holds for a project that
        // has no sounds or no art yet.
        if (!fs::exists(dir)) continue;
        for (auto& e : fs::directory_iterator(dir)) {
            // Also skips the JSON files with pivots, which lie beside the pictures in the art
            // folder.
            if (e.path().extension() != ext) continue;
            const std::string name = e.path().stem().string();
            std::string error;
            // ext is a plain character pointer here. Wrapping one side in std::string compares the
            // text; two bare pointers would compare addresses.
            if (ext == std::string(".svg")) {
                const Sprite* s = assets.FindSprite(name, &error);
                ASSERT_NE(s, nullptr) << error;
                EXPECT_GT(s->size.x, 0.f);
            } else {
                const AudioClip* a = assets.FindClip(name, &error);
                ASSERT_NE(a, nullptr) << error;
                EXPECT_GT(a->length, 0.f) << name;
                // A ceiling on the length catches a clip whose granule or sample rate is read
                // wrongly, which a check for more than 0 would let through. It also means that a
                // project sound of 30 seconds or more fails this test.
                EXPECT_LT(a->length, 30.f) << name;
            }
        }
    }
}

}  // namespace
}  // namespace pawlour
