/*
 * Checks that WriteJsonText gives, byte for byte, the text that the JSON library gives for the
 * same value. Values go down both paths, through Written and Dumped, and the two strings are
 * compared; a few literal expectations pin the format itself. The inputs run from chosen edge
 * cases to random strings and bit patterns, drawn from fixed seeds so that a failure repeats on
 * the next run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"

using namespace Engine;

namespace {
// What the library's compact dump gives for v: the text the writer must match byte for byte.
template <class T>
std::string Dumped(const T& v) {
    return JsonText(Json(v));
}
template <class T>
std::string Written(const T& v) {
    // The buffer starts with text in it, so a writer that appended to out instead of replacing its
    // contents would fail here.
    std::string out = "left over";
    WriteJsonText(out, v);
    return out;
}

}  // namespace

// Records of the kinds the writer meets (named, so their unused readers are not warned of).
namespace JsonWriterRecords {
struct Inner {
    float f = 0;
    std::optional<std::string> label;
};
ENGINE_JSON(Inner, f, label)
struct Outer {
    // B is 7 and not 1, so writing an enumerator's position instead of its value would show.
    enum class EKind { A = 0, B = 7 };
    EKind kind = EKind::B;
    std::vector<std::shared_ptr<Inner>> list;
    std::map<std::string, int> counts;
    std::map<int, std::string> byNumber;  // not a text key: the library writes pairs
    bool flag = true;
    // This value does not fit a signed 64-bit integer; a writer going through long long would give
    // -1.
    unsigned long long big = ULLONG_MAX;
};
// The order of the names here is the order of the keys in the text, as the literal for the empty
// record below spells out.
ENGINE_JSON(Outer, kind, list, counts, byNumber, flag, big)
}  // namespace JsonWriterRecords
using JsonWriterRecords::Inner;
using JsonWriterRecords::Outer;

TEST(JsonWriterTest, TextsAreEscapedAndMendedAsTheLibraryDoes) {
    std::vector<std::string> texts = {"",
                                      "plain",
                                      "quote \" and backslash \\ and slash /",
                                      "\b\f\n\r\t",
                                      std::string("nul \0 inside", 12),
                                      "\x01\x1f\x7f",
                                      "Ünïcödé ✓ 🚗",
                                      "bad \xff byte",
                                      "cut \xc3",
                                      "overlong \xc0\xaf",
                                      "surrogate \xed\xa0\x80",
                                      "beyond \xf4\x90\x80\x80",
                                      "mixed \"\xe2\x82\xac\"\n\xfe"};
    // Adding the character as a char keeps c = 0 in the text, where a C string would end at it.
    for (int c = 0; c < 0x20; ++c) texts.push_back(std::string("c") + static_cast<char>(c) + "d");
    for (const auto& t : texts) EXPECT_EQ(Written(t), Dumped(t)) << Dumped(t);
    EXPECT_EQ(Written("a\"b"), R"("a\"b")");
    EXPECT_EQ(Written(std::string("\x01")), R"("\u0001")");

    // Random bytes, mostly ASCII with control characters, sometimes any byte at all.
    std::mt19937 rng(20);
    for (int i = 0; i < 3000; ++i) {
        std::string t(rng() % 40, ' ');
        // Cases 0, 4, 8 and so on draw from all 256 byte values, which mostly breaks UTF-8; the
        // others stay below 128 and so test escaping alone.
        const bool anyByte = i % 4 == 0;
        for (auto& ch : t) ch = static_cast<char>(anyByte ? rng() % 256 : rng() % 128);
        ASSERT_EQ(Written(t), Dumped(t)) << "case " << i;
    }
}

TEST(JsonWriterTest, NumbersAreWrittenInTheLibrarysShortestForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double d : {0.0,    -0.0,    0.1,      1.0,     3.0,   -2.5, 1e20, 1e21, 1e-5, 1e-7, 123456.789,
                     5e-324, DBL_MAX, -DBL_MAX, 1.0 / 3, 100.0, 1e15, 1e16, 1e17, nan,  inf,  -inf})
        EXPECT_EQ(Written(d), Dumped(d)) << d;
    for (float f : {0.1f, 1.f / 3, FLT_MAX, FLT_MIN, 1e-45f, 16777216.f, -0.f, 120.f})
        EXPECT_EQ(Written(f), Dumped(f)) << f;
    for (long long n : {0LL, -1LL, 42LL, LLONG_MIN, LLONG_MAX}) EXPECT_EQ(Written(n), Dumped(n));
    for (int n : {INT_MIN, INT_MAX}) EXPECT_EQ(Written(n), Dumped(n));
    EXPECT_EQ(Written(ULLONG_MAX), Dumped(ULLONG_MAX));
    EXPECT_EQ(Written(3.0), "3.0");
    EXPECT_EQ(Written(nan), "null");

    // Every kind of double: random bit patterns, so exponents and digit counts of all sizes.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits also give NaN patterns. Comparing texts still works for them, though a NaN
        // does not equal itself as a number.
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        ASSERT_EQ(Written(d), Dumped(d)) << bits;
        ASSERT_EQ(Written(f), Dumped(f)) << low;
    }
}

TEST(JsonWriterTest, RecordsListsAndAbsentValuesAreWrittenAsTheLibraryDoes) {
    Outer empty;
    empty.kind = Outer::EKind::A;
    Outer full;
    // The null pointer between two records and the second record's missing label test absence at
    // two depths.
    full.list = {std::make_shared<Inner>(Inner{0.1f, "x"}), nullptr, std::make_shared<Inner>(Inner{-7.25f, {}})};
    full.counts = {{"b", 2}, {"a", -1}, {"quote\"", 0}};
    full.byNumber = {{3, "three"}, {-1, "minus"}};
    for (const Outer* o : {&empty, &full}) EXPECT_EQ(Written(*o), Dumped(*o));
    EXPECT_EQ(Written(empty),
              R"({"kind":0,"list":[],"counts":{},"byNumber":[],"flag":true,"big":18446744073709551615})");

    // An absent list and an empty one must stay apart: null for the first, [] for the second.
    const std::vector<std::optional<std::vector<int>>> lists = {std::nullopt, std::vector<int>{}, std::vector{1, 2}};
    EXPECT_EQ(Written(lists), Dumped(lists));
    EXPECT_EQ(Written(lists), "[null,[],[1,2]]");
    const std::shared_ptr<Outer> none;
    EXPECT_EQ(Written(none), "null");
    EXPECT_EQ(Written(Vec2{0.5f, -2}), Dumped(Vec2{0.5f, -2}));
    EXPECT_EQ(Written(Color{1, 0.25f, 0, 1}), Dumped(Color{1, 0.25f, 0, 1}));
}
