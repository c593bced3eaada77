// Text from outside before it is logged, shown or dumped: one line, valid UTF-8, bounded.
#include <gtest/gtest.h>

#include <string>

#include "platform/outside_text.h"

namespace pawlour {
namespace {

TEST(OutsideTextTest, ControlCharactersAreEscapedAndBadBytesReplaced) {
    const struct {
        const char* name;
        std::string text;
        std::string clean;
    } cases[] = {
        {"a clean line stays as it is", "https://play.example/store?id=com.a_b", "https://play.example/store?id=com.a_b"},
        {"UTF-8 stays as it is", "Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xb6", "Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xb6"},
        {"line breaks and tabs", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"other ASCII controls", std::string("a\0b\x1b[31m\x7f", 9), "a\\x00b\\x1b[31m\\x7f"},
        {"a C1 next-line and the Unicode line separator", "a\xc2\x85" "b\xe2\x80\xa8" "c", "a\\u0085b\\u2028c"},
        {"a byte that is no UTF-8", "caf\xe9!", "caf\xef\xbf\xbd!"},
        {"an overlong slash", "a\xc0\xaf" "b", "a\xef\xbf\xbd\xef\xbf\xbd" "b"},
        {"a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"a sequence cut short at the end", "ok\xe2\x82", "ok\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanOutsideText(c.text), c.clean);
    }
    EXPECT_EQ(ValidUtf8("a\nb\xff"), "a\nb\xef\xbf\xbd");
}

// A huge text is cut at a character's edge and says so; one exactly at the cap is whole.
TEST(OutsideTextTest, LongTextIsCutToTheCapAtACharactersEdge) {
    const std::string cut = "\xe2\x80\xa6";
    const std::string huge(100000, 'x');
    const std::string clean = CleanOutsideText(huge);
    EXPECT_EQ(clean.size(), kOutsideTextCap);
    EXPECT_EQ(clean.substr(clean.size() - cut.size()), cut);

    EXPECT_EQ(CleanOutsideText(std::string(kOutsideTextCap, 'x')), std::string(kOutsideTextCap, 'x'));

    std::string dogs;  // four bytes each: a cut in the middle of one would leave bad UTF-8
    for (int i = 0; i < 1000; ++i) dogs += "\xf0\x9f\x90\xb6";
    const std::string cutDogs = CleanOutsideText(dogs, 10);
    EXPECT_EQ(cutDogs, "\xf0\x9f\x90\xb6" + cut);
    EXPECT_EQ(ValidUtf8(cutDogs), cutDogs);

    // Escapes count toward the cap too.
    EXPECT_LE(CleanOutsideText(std::string(5000, '\n')).size(), kOutsideTextCap);
}

}  // namespace
}  // namespace pawlour
