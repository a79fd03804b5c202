/*
 * Checks how typed values become settings text and back: booleans, integers, date-times, base64,
 * records and maps. CodecTest installs a fresh memory store as the current one, so a value saved
 * through U can be inspected raw through Store(), and text planted there can be read back through
 * U. Local date-times convert in the process's time zone, so those cases hold a ScopedTimeZone
 * across both directions. The damaged-input cases edit single bytes of valid texts and so depend
 * on the exact byte layout.
 */
#include "core/settings_store_utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "core/user_data.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {

// Two layouts of one kind, as an old and a new build of the game would have.
struct SampleV1 {
    int a = 0;
};
struct SampleV2 {
    int a = 0;
    // A default other than zero, so the upgrade test can tell a kept default from a member that
    // was merely zeroed.
    int b = 42;
};
template <>
struct RecordLayout<SampleV1> {
    // Both layouts must share this id and name: a text of another kind is refused, so different
    // ids would stop SampleV2 from reading SampleV1 texts.
    static constexpr std::uint8_t kKindId = 50;
    static constexpr const char* kName = "Sample";
    static constexpr std::array kMembers = {Member<&SampleV1::a>()};
};
template <>
struct RecordLayout<SampleV2> {
    static constexpr std::uint8_t kKindId = 50;
    static constexpr const char* kName = "Sample";
    // Only b carries the extra argument. A SampleV1 text holds a alone, so b has to be allowed to
    // be absent and then stay at 42.
    static constexpr std::array kMembers = {Member<&SampleV2::a>(), Member<&SampleV2::b>(2)};
};

namespace {

using U = SettingsStoreUtility;

// Swaps the process's TZ for the guard's lifetime and then restores it. The optional keeps "was
// unset" apart from "was set to empty text". The change affects the whole process, so threads that
// convert times must not run beside it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied, because the pointer from getenv need not stay valid once setenv
        // changes the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library may go on using the zone it read earlier until tzset makes it read TZ
        // again, hence the call after each change.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::SetCurrent(store_.get()); }
    // Clears the global pointer while store_ still exists; the fixture destroys the store only
    // afterwards.
    void TearDown() override { SettingsStore::SetCurrent(nullptr); }
    SettingsStore& Store() { return *store_; }

    std::unique_ptr<SettingsStore> store_ = MakeMemorySettingsStore();
};

// ---- Booleans and integers --------------------------------------------------

TEST_F(CodecTest, BooleanIsTheKeysOwnNameOrEmptyText) {
    U::Save("IS_MUTE_KEY", true);
    EXPECT_EQ(Store().GetString("IS_MUTE_KEY", "?"), "IS_MUTE_KEY");
    EXPECT_TRUE(U::Load("IS_MUTE_KEY", false));

    U::Save("IS_MUTE_KEY", false);
    // False is a present key holding empty text, not a removed key. That is why it wins over the
    // default of true two lines below.
    EXPECT_EQ(Store().KindOf("IS_MUTE_KEY"), SettingsStore::Kind::Text);
    EXPECT_EQ(Store().GetString("IS_MUTE_KEY", "?"), "");
    EXPECT_FALSE(U::Load("IS_MUTE_KEY", true));

    // Any non-empty text reads as true.
    Store().SetString("other", "x");
    EXPECT_TRUE(U::Load("other", false));
}

TEST_F(CodecTest, AbsentOrNonTextBooleanReadsAsTheDefault) {
    // Both defaults are tried, so a loader that returned a fixed value could not pass.
    for (const bool fallback : {true, false}) {
        EXPECT_EQ(U::Load("never", fallback), fallback);
        Store().SetInt("number", 1);
        EXPECT_EQ(U::Load("number", fallback), fallback);
    }
}

TEST_F(CodecTest, IntegerDefaultOnlyWhenAbsent) {
    EXPECT_EQ(U::Load("n", 7), 7);
    // Zero and the smallest int are ordinary stored values. Neither may be taken for "absent",
    // which would bring back the 7.
    U::Save("n", 0);
    EXPECT_EQ(U::Load("n", 7), 0);
    U::Save("n", std::numeric_limits<int>::min());
    EXPECT_EQ(U::Load("n", 7), std::numeric_limits<int>::min());
}

// ---- Date-times -------------------------------------------------------------

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks(),
              DateTime::kUnixEpochTicks);
    // 2000-01-01 lies 730119 days after the start of year one: 730119 x 86400 seconds x 10000000
    // ticks a second gives this number.
    EXPECT_EQ(DateTime::FromCivil(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks(), 630822816000000000);
    // 23:59:59 is the start of the last second; adding one second less one tick lands on the last
    // tick, so kMaxTicks is itself a valid value.
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc).Ticks() +
                  DateTime::kTicksPerSecond - 1,
              DateTime::kMaxTicks);
}

TEST(DateTimeTest, BinaryFormCarriesKindInTheTopBits) {
    const std::int64_t ticks = 630822816000000000;
    EXPECT_EQ(DateTime(ticks, DateTimeKind::Unspecified).ToBinary(), ticks);
    // The kind sits above the 62 tick bits: nothing set for Unspecified, bit 62 for Utc, and the
    // sign bit for Local, which makes a local value negative.
    EXPECT_EQ(DateTime(ticks, DateTimeKind::Utc).ToBinary(), ticks | (std::int64_t{1} << 62));

    // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC.
    const ScopedTimeZone tokyo("JST-9");
    const std::int64_t nineHours = 9LL * 3600 * DateTime::kTicksPerSecond;
    const std::int64_t local = DateTime(ticks, DateTimeKind::Local).ToBinary();
    EXPECT_LT(local, 0);
    // The mask keeps the low 62 bits. They hold the UTC ticks, so midnight in Tokyo is stored as
    // 15:00 of the day before.
    EXPECT_EQ(local & ((std::int64_t{1} << 62) - 1), ticks - nineHours);

    const auto back = DateTime::FromBinary(local);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, DateTime(ticks, DateTimeKind::Local));
    // Both values have no kind bits set, so they fail on range alone: one tick past the maximum,
    // then all 62 tick bits on.
    EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1));
    EXPECT_FALSE(DateTime::FromBinary((std::int64_t{1} << 62) - 1));
}

TEST(DateTimeTest, TimePointRoundTripAndNowFollowsTheClock) {
    const ScopedTimeZone tokyo("JST-9");
    const Clock::TimePoint instant =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{10};
    const DateTime utc = DateTime::FromTimePoint(instant, DateTimeKind::Utc);
    const DateTime local = DateTime::FromTimePoint(instant, DateTimeKind::Local);
    // Ticks are wall-clock readings, so one instant gives two values nine hours apart, here 10:00
    // and 19:00.
    EXPECT_EQ(local.Ticks() - utc.Ticks(), 9LL * 3600 * DateTime::kTicksPerSecond);
    EXPECT_EQ(utc.ToTimePoint(), instant);
    EXPECT_EQ(local.ToTimePoint(), instant);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToLocalTime(), local);

    // The pinned clock is global and must be released at the end. The checks in between are
    // EXPECTs, which do not return early, so Unpin is reached after a mismatch too.
    Clock::Pin(instant);
    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::Now(), local);
    Clock::Unpin();
}

// A local time written in a zone reads back as the same wall-clock time, to
// the tick, in that zone, daylight saving included.
TEST_F(CodecTest, LocalTimeIsStoredNegativeAndReadsBackToTheTick) {
    struct Case {
        const char* zone;
        DateTime local;
    };
    // The values are plain wall-clock times built before any zone is set; Save and Load do the
    // converting. They cover a zero offset, a leap day with a fraction of a second, and both
    // halves of a daylight saving year: July is four hours behind UTC, December five.
    const Case cases[] = {
        {"UTC0", DateTime::FromCivil(2000, 1, 1, 16, 32, 0, DateTimeKind::Local)},
        {"JST-9", DateTime::FromCivil(2024, 2, 29, 23, 59, 59, DateTimeKind::Local).AddTicks(1234567)},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime::FromCivil(2023, 7, 14, 12, 0, 0, DateTimeKind::Local)},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime::FromCivil(2023, 12, 24, 8, 30, 0, DateTimeKind::Local)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone zone(c.zone);
        U::Save("t", c.local);
        const std::string text = Store().GetString("t", "");
        ASSERT_FALSE(text.empty());
        // The minus sign comes from the local kind, not from the offset, so it appears for UTC0 as
        // well.
        EXPECT_EQ(text[0], '-');
        const DateTime back = U::Load("t", DateTime());
        EXPECT_EQ(back, c.local);
    }
}

TEST_F(CodecTest, UnreadableDateTimeTextReadsAsTheDefault) {
    const DateTime fallback(12345, DateTimeKind::Utc);
    // Only a plain decimal number is accepted: no leading space or plus sign and no trailing
    // letters. The twenty nines overflow 64 bits.
    const char* texts[] = {"abc", "", "12x", " 12", "+12", "99999999999999999999",
                           "4611686018427387903" /* tick bits past 9999 */};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Store().SetString("t", text);
        EXPECT_EQ(U::Load("t", fallback), fallback);
        EXPECT_FALSE(U::DateTimeFromText(text));
    }
    EXPECT_EQ(U::Load("absent", fallback), fallback);
}

// ---- Base64 -----------------------------------------------------------------

TEST(Base64Test, StandardPaddedAlphabet) {
    // The lengths cover no padding, one "=" and two. The last pair is there for the two symbols
    // that are neither letters nor digits.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(U::EncodeBase64(bytes), encoded);
        EXPECT_EQ(U::DecodeBase64(encoded), bytes) << encoded;
    }
}

TEST(Base64Test, RejectsAnythingButCanonicalText) {
    // "Zh==" and "Zm9=" have the right shape but set bits that padding leaves unused. A lenient
    // decoder would read "Zh==" as "f", giving one value two texts. "-" belongs to the URL
    // alphabet.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zh==", "Zm9=", "Zm=v", "=m9v", "Zm9v\n", "Zm 9v", "Zm9-",
                            "Zm9v===="}) {
        EXPECT_FALSE(U::DecodeBase64(bad)) << bad;
    }
}

// ---- Records and maps -------------------------------------------------------

TEST_F(CodecTest, RecordsRoundTrip) {
    // The codec carries any int unchanged, even values that UserData::LoadStore would pull into
    // range.
    const StoreData store{1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -3, 12};
    const FieldData field{1, 12, -999};
    const LandData land{4, LandStatus::GrowUp, FieldType::Mushroom};

    EXPECT_EQ(U::Deserialize<StoreData>(U::Serialize(store)), store);
    EXPECT_EQ(U::Deserialize<FieldData>(U::Serialize(field)), field);
    EXPECT_EQ(U::Deserialize<LandData>(U::Serialize(land)), land);

    U::SaveRecord("KEY_OF_STORE_2", store);
    EXPECT_EQ(U::LoadRecord<StoreData>("KEY_OF_STORE_2"), store);
    EXPECT_EQ(U::LoadRecord<StoreData>("absent"), std::nullopt);
}

TEST_F(CodecTest, MapsRoundTripAndAnEmptyMapIsStillWritten) {
    EXPECT_TRUE(U::LoadDict("HIGH_SCORE_KEY").empty());
    U::SaveDict("HIGH_SCORE_KEY", {});
    // An empty map still writes its header and a count of zero, so its text is not empty.
    EXPECT_FALSE(Store().GetString("HIGH_SCORE_KEY", "").empty());
    EXPECT_TRUE(U::LoadDict("HIGH_SCORE_KEY").empty());

    // Names are stored with their length, so empty names, UTF-8 and an embedded zero byte survive.
    // The explicit 3 keeps the literal from ending at that zero.
    const StringIntMap scores = {{"", 0}, {"stage 1", -5}, {"トマト", 2147483647}, {std::string("a\0b", 3), 1}};
    U::SaveDict("HIGH_SCORE_KEY", scores);
    EXPECT_EQ(U::LoadDict("HIGH_SCORE_KEY"), scores);
    EXPECT_EQ(U::Deserialize<StringIntMap>(U::Serialize(scores)), scores);
}

// Decoded bytes of a valid text, changed by `edit`, encoded again.
std::string Tampered(const std::string& text, const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    // The result is dereferenced unchecked, so `text` must be valid base64, as Serialize gives it.
    auto bytes = *U::DecodeBase64(text);
    edit(bytes);
    return U::EncodeBase64(bytes);
}

TEST_F(CodecTest, IncompleteOrForeignRecordTextsReadAsMissingWithALogLine) {
    const std::string good = U::Serialize(StoreData{1, 2, 3, 4, 5, 6});
    const std::string field = U::Serialize(FieldData{});
    struct Case {
        const char* name;
        std::string text;
    };
    // The edits show the header: magic from byte 0, version in byte 2, member count in byte 4,
    // then the first member's type in byte 5. StoreData has six members, so a count of 5 is a
    // mismatch.
    const Case cases[] = {
        {"empty", ""},
        {"not base64", "%%%%"},
        {"base64 of noise", "bm9pc2U="},
        {"truncated", Tampered(good, [](auto& b) { b.pop_back(); })},
        {"trailing byte", Tampered(good, [](auto& b) { b.push_back(0); })},
        {"other kind", field},
        {"bad magic", Tampered(good, [](auto& b) { b[0] = 'X'; })},
        {"newer version", Tampered(good, [](auto& b) { b[2] = 9; })},
        {"version zero", Tampered(good, [](auto& b) { b[2] = 0; })},
        {"member count", Tampered(good, [](auto& b) { b[4] = 5; })},
        {"member type", Tampered(good, [](auto& b) { b[5] = 2; })},
        {"a map", U::Serialize(StringIntMap{})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int warnings = Log::WarningCount();
        EXPECT_EQ(U::Deserialize<StoreData>(c.text), std::nullopt);
        Store().SetString("KEY_OF_STORE_0", c.text);
        EXPECT_EQ(U::LoadRecord<StoreData>("KEY_OF_STORE_0"), std::nullopt);
        // One line from Deserialize and one from LoadRecord: each failed read reports exactly
        // once.
        EXPECT_EQ(Log::WarningCount(), warnings + 2);
    }
}

TEST_F(CodecTest, IncompleteMapTextsReadAsEmpty) {
    const std::string good = U::Serialize(StringIntMap{{"ab", 1}});
    // In `good` the count starts at byte 4, the first name's tag is byte 8 and its length starts
    // at byte 9, low byte first. The last case is still valid base64: 12 characters give 9 bytes,
    // which end right after the first tag.
    const std::string cases[] = {
        "%%%%",
        Tampered(good, [](auto& b) { b.pop_back(); }),
        Tampered(good, [](auto& b) { b.push_back(1); }),
        Tampered(good, [](auto& b) { b[4] = 2; }),     // claims two entries
        Tampered(good, [](auto& b) { b[8] = 1; }),     // name tag says integer
        Tampered(good, [](auto& b) { b[9] = 200; }),   // name longer than the bytes
        U::Serialize(FieldData{}),
        U::Serialize(StringIntMap{{"a", 1}, {"b", 2}}).substr(0, 12),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        Store().SetString("HIGH_SCORE_KEY", text);
        EXPECT_TRUE(U::LoadDict("HIGH_SCORE_KEY").empty());
        EXPECT_EQ(U::Deserialize<StringIntMap>(text), std::nullopt);
    }
    // The same name twice is never written, so it is not a map of ours.
    auto twice = *U::DecodeBase64(U::Serialize(StringIntMap{{"a", 1}, {"b", 2}}));
    // header 4, count 4, then per entry: tag 1, length 4, name, tag 1, value 4
    twice[4 + 4 + (1 + 4 + 1 + 1 + 4) + 1 + 4] = 'a';  // "b" becomes "a"
    EXPECT_EQ(U::Deserialize<StringIntMap>(U::EncodeBase64(twice)), std::nullopt);
}

// A newer layout reads what an older build wrote; new members keep their
// defaults. An older build does not guess at a newer layout.
TEST(RecordVersionTest, NewerLayoutReadsOlderRecords) {
    const auto upgraded = U::Deserialize<SampleV2>(U::Serialize(SampleV1{7}));
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->a, 7);
    EXPECT_EQ(upgraded->b, 42);

    const auto current = U::Deserialize<SampleV2>(U::Serialize(SampleV2{1, 2}));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->b, 2);

    // SampleV1 could find its own member in this text, yet the whole record is refused.
    EXPECT_FALSE(U::Deserialize<SampleV1>(U::Serialize(SampleV2{1, 2})));
}

}  // namespace
}  // namespace vt
