#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

using namespace Engine;

namespace JsonReadFieldRecords {
// One field of each integer kind a record holds, enumerations among them.
struct Fields {
    enum class ESmall : std::uint8_t { A = 0, B = 1 };
    int i = -1;
    std::int64_t wide = -1;
    std::uint8_t byte = 9;
    ESmall small = ESmall::B;
    // The same numbers inside lists, maps and optionals.
    std::optional<std::vector<ESmall>> sides;
    std::map<int, std::vector<int>> table;
    std::map<std::string, int> counts;
};
ENGINE_JSON(Fields, i, wide, byte, small, sides, table, counts)
}  // namespace JsonReadFieldRecords
using JsonReadFieldRecords::Fields;

// A hand-edited or damaged record can hold any number; reading it must never overflow the
// field (undefined behaviour), only hold the number at the field's ends.
TEST(JsonReadFieldTest, NumbersTooLargeForAFieldAreHeldAtItsEnds) {
    struct Case {
        const char* text;
        int i;
        std::int64_t wide;
        int byte, small;
    };
    const auto kMaxI = std::numeric_limits<int>::max();
    const auto kMinI = std::numeric_limits<int>::min();
    const auto kMaxW = std::numeric_limits<std::int64_t>::max();
    const auto kMinW = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {R"({"i":7,"wide":8,"byte":200,"small":1})", 7, 8, 200, 1},
        {R"({"i":7.9,"wide":-8.9,"byte":3.5,"small":0.5})", 7, -8, 3, 0},
        {R"({"i":1e300,"wide":1e300,"byte":1e300,"small":7.7e63})", kMaxI, kMaxW, 255, 255},
        {R"({"i":-1e300,"wide":-1e300,"byte":-1e300,"small":-5})", kMinI, kMinW, 0, 0},
        {R"({"i":18446744073709551615,"wide":18446744073709551615,"byte":300,"small":256})", kMaxI, kMaxW, 255, 255},
        {R"({"i":-9223372036854775808,"wide":-9223372036854775808,"byte":-1,"small":-1})", kMinI, kMinW, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Fields f = Json::parse(c.text).get<Fields>();
        EXPECT_EQ(f.i, c.i);
        EXPECT_EQ(f.wide, c.wide);
        EXPECT_EQ(f.byte, c.byte);
        EXPECT_EQ(static_cast<int>(f.small), c.small);
    }
    const Fields nested =
        Json::parse(R"({"sides":[1,3.1e95,-2],"table":[[1e30,[2,-1e30]],[1e30,[9]]],"counts":{"a":7.7e63}})")
            .get<Fields>();
    ASSERT_TRUE(nested.sides);
    EXPECT_EQ(*nested.sides, (std::vector<Fields::ESmall>{Fields::ESmall::B, Fields::ESmall{255}, Fields::ESmall{0}}));
    EXPECT_EQ(nested.table, (std::map<int, std::vector<int>>{{kMaxI, {2, kMinI}}}));  // the first of a key stays
    EXPECT_EQ(nested.counts, (std::map<std::string, int>{{"a", kMaxI}}));
    // What is no number at all is still refused, and absent fields keep their defaults.
    for (const char* text :
         {R"({"small":"B"})", R"({"sides":{"a":1}})", R"({"table":[[1,[2]],[3]]})", R"({"counts":[1]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)Json::parse(text).get<Fields>(), Json::exception);
    }
    const Fields kept = Json::parse(R"({"i":null})").get<Fields>();
    EXPECT_EQ(kept.i, -1);
    EXPECT_EQ(kept.small, Fields::ESmall::B);
}
