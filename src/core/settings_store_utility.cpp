/*
 * Turns date-times, flags, maps and records into text or integers for SettingsStore and back. Maps
 * and records are written through ByteWriter and then Base64; reading runs the other way, through
 * OpenPayload and then a ByteReader placed after the four header bytes. Decoders hand back an
 * empty optional with a reason in error, and a single failed check discards the whole value.
 * Date-times travel as the decimal text of their 64-bit binary form, with local times converted to
 * UTC on the way out and back to local on the way in.
 */
#include "core/settings_store_utility.h"

#include <charconv>
#include <limits>
#include <ratio>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

using std::chrono::system_clock;

// The low 62 bits. kMaxTicks, about 3.16e18, fits below 2^62, about 4.61e18, so ticks never reach
// the two kind bits.
constexpr std::int64_t kTickMask = (std::int64_t{1} << 62) - 1;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;

// The offset is what must be added to UTC to get local time: a zone nine hours ahead gives 32400
// s, or 324,000,000,000 ticks.
std::int64_t OffsetTicks(Clock::TimePoint utc) {
    return Clock::LocalOffsetSeconds(utc) * DateTime::kTicksPerSecond;
}

// Time points hold nanoseconds, so only about 1678..2262 fit; outside that the
// instant is clamped, which only matters for the zone offset lookup.
Clock::TimePoint TicksToTimePoint(std::int64_t utcTicks) {
    using Tick = DateTime::TickDuration;
    // Some standard libraries count the system clock in microseconds, a coarser
    // unit than a tick: then every tick count fits and nothing is clamped.
    constexpr bool finer = std::ratio_less_v<Clock::TimePoint::period, Tick::period>;
    // Both limits round inward, ceil here and floor below. Rounded outward, the outermost tick
    // would overflow when converted back to nanoseconds.
    constexpr auto lo = finer ? std::chrono::ceil<Tick>(Clock::TimePoint::min().time_since_epoch()).count()
                              : std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = finer ? std::chrono::floor<Tick>(Clock::TimePoint::max().time_since_epoch()).count()
                              : std::numeric_limits<std::int64_t>::max();
    std::int64_t sinceEpoch = utcTicks - DateTime::kUnixEpochTicks;
    sinceEpoch = sinceEpoch < lo ? lo : (sinceEpoch > hi ? hi : sinceEpoch);
    return Clock::TimePoint(std::chrono::duration_cast<system_clock::duration>(Tick(sinceEpoch)));
}

// Local wall-clock ticks to UTC ticks. The offset is looked up twice so that a
// time just across a daylight-saving change uses the offset in force then.
std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    // The first lookup reads the wall-clock ticks as if they were UTC, which is only near enough.
    // Take a zone going from +2 h to +1 h at 01:00 UTC, and local 01:30 that day: the first lookup
    // gives +1 h and a guess of 00:30 UTC, the second finds +2 h there, and the result is 23:30
    // UTC the day before.
    const std::int64_t guess = localTicks - OffsetTicks(TicksToTimePoint(localTicks));
    return localTicks - OffsetTicks(TicksToTimePoint(guess));
}

std::int64_t UtcToLocalTicks(std::int64_t utcTicks) {
    return utcTicks + OffsetTicks(TicksToTimePoint(utcTicks));
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet. '=' also gives -1, so DecodeBase64 has to deal with padding before it
// calls this, and a '=' anywhere else is refused.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

constexpr std::uint8_t kMagic0 = 'V';
constexpr std::uint8_t kMagic1 = 'T';
// Record kind ids stay below this one, so a map's text fails the kind check when read as a record,
// and the reverse.
constexpr std::uint8_t kMapKind = 100;
constexpr std::uint8_t kMapVersion = 1;
constexpr std::uint8_t kTagInt = 1;
constexpr std::uint8_t kTagText = 2;

// Collects the payload in memory before it is encoded. Integers go out byte by byte through
// shifts, so the layout does not depend on the machine's byte order.
class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U32(std::uint32_t v) {
        // Low byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The cast keeps the two's complement bits, so -2 is written as FE FF FF FF and
    // ByteReader::I32 casts it back.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    const std::vector<std::uint8_t>& Result() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian values; every read checks what is left.
class ByteReader {
public:
    // Only a view is kept, so the vector that OpenPayload returned must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // pos_ moves only after a successful check and so never passes the size; the unsigned
    // subtraction cannot wrap.
    std::size_t Left() const { return bytes_.size() - pos_; }
    std::optional<std::uint8_t> U8() {
        if (Left() < 1) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<std::uint32_t> U32() {
        if (Left() < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_++]} << (8 * i);
        return v;
    }
    std::optional<std::int32_t> I32() {
        const auto v = U32();
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }
    std::optional<std::string> Text(std::size_t length) {
        // Compares against what is left instead of adding length to pos_, so a huge stored length
        // cannot wrap the sum. On failure the position stays where it was.
        if (Left() < length) return std::nullopt;
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Base64, magic, version in range and kind; leaves the reader after the kind.
std::optional<std::vector<std::uint8_t>> OpenPayload(const std::string& text, std::uint8_t kind,
                                                     std::uint8_t& version, std::string& error) {
    auto bytes = SettingsStoreUtility::DecodeBase64(text);
    if (!bytes) {
        error = "not Base64";
        return std::nullopt;
    }
    // The size test comes first because the header bytes 0 to 3 are indexed here and below.
    if (bytes->size() < 4 || (*bytes)[0] != kMagic0 || (*bytes)[1] != kMagic1) {
        error = "not a saved value";
        return std::nullopt;
    }
    // The version is only handed out here; DecodeRecord and DecodeMap each compare it with the
    // versions they know.
    version = (*bytes)[2];
    if ((*bytes)[3] != kind) {
        error = "kind " + std::to_string((*bytes)[3]) + " where " + std::to_string(kind) +
                " was expected";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// ---- DateTime ---------------------------------------------------------------

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    using namespace std::chrono;
    // The conversion counts days from 1970-01-01, negative before it. A day past the month's end
    // carries over, so 31 April becomes 1 May.
    const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)};
    // The fields are taken as they stand in the given kind, without a zone conversion. 1970-01-02
    // 00:00:01 gives 1 * 86400 + 1 = 86401 seconds. The 64-bit day count keeps the product from
    // overflowing an int.
    const std::int64_t seconds = std::int64_t{date.time_since_epoch().count()} * 86400 +
                                 hour * 3600 + minute * 60 + second;
    return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond, kind);
}

DateTime DateTime::FromTimePoint(Clock::TimePoint utc, DateTimeKind kind) {
    // floor goes to the earlier tick on both sides of 1970: -150 ns becomes -2 ticks, where a
    // plain cast would cut it to -1.
    const auto sinceEpoch = std::chrono::floor<TickDuration>(utc.time_since_epoch()).count();
    const std::int64_t utcTicks = kUnixEpochTicks + sinceEpoch;
    if (kind == DateTimeKind::Local) return DateTime(UtcToLocalTicks(utcTicks), kind);
    return DateTime(utcTicks, kind);
}

DateTime DateTime::UtcNow() { return FromTimePoint(Clock::UtcNow(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return FromTimePoint(Clock::UtcNow(), DateTimeKind::Local); }

Clock::TimePoint DateTime::ToTimePoint() const {
    // Unspecified ticks pass through unconverted, in line with ToUniversalTime.
    return TicksToTimePoint(kind_ == DateTimeKind::Local ? LocalToUtcTicks(ticks_) : ticks_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // As the binary form does, an unspecified value is taken as UTC already.
    if (kind_ == DateTimeKind::Unspecified) return DateTime(ticks_, DateTimeKind::Utc);
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Unspecified is converted as UTC here too. The constructor clamps a result that the offset
    // pushes past either end of the range.
    return DateTime(UtcToLocalTicks(ticks_), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            std::int64_t utc = LocalToUtcTicks(ticks_);
            // The conversion can leave the range: 0001-01-01 00:00 local in a zone ahead of UTC
            // gives negative ticks, whose high bits would spill into the kind bits.
            utc = utc < 0 ? 0 : (utc > kMaxTicks ? kMaxTicks : utc);
            // Bit 63 is the sign bit, so the flag is set in unsigned arithmetic, and a Local value
            // shows up as a negative number in DateTimeToText.
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcBit);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    const std::int64_t ticks = data & kTickMask;
    // 62 bits can hold more than kMaxTicks. Such data is refused here, since the constructor would
    // quietly clamp it to the last valid tick.
    if (ticks > kMaxTicks) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(data);
    // The local bit is tested first, so data with both bits set reads as Local. The stored UTC
    // ticks get the offset of the zone the device is in now.
    if (bits & kLocalBit) return DateTime(UtcToLocalTicks(ticks), DateTimeKind::Local);
    if (bits & kUtcBit) return DateTime(ticks, DateTimeKind::Utc);
    return DateTime(ticks, DateTimeKind::Unspecified);
}

// ---- Plain values -----------------------------------------------------------

void SettingsStoreUtility::Save(const std::string& key, int value) {
    SettingsStore::Current().SetInt(key, value);
}

void SettingsStoreUtility::Save(const std::string& key, bool value) {
    SettingsStore::Current().SetString(key, value ? key : std::string());
}

void SettingsStoreUtility::Save(const std::string& key, const DateTime& value) {
    SettingsStore::Current().SetString(key, DateTimeToText(value));
}

int SettingsStoreUtility::Load(const std::string& key, int defaultValue) {
    return SettingsStore::Current().GetInt(key, defaultValue);
}

bool SettingsStoreUtility::Load(const std::string& key, bool defaultValue) {
    // A stored false comes back as an empty text and a missing entry as an empty optional, so the
    // default does not replace a stored false.
    const auto text = LoadText(key);
    if (!text) return defaultValue;
    // Any non-empty text counts as true; it is not compared with the key.
    return !text->empty();
}

DateTime SettingsStoreUtility::Load(const std::string& key, const DateTime& defaultValue) {
    const auto text = LoadText(key);
    if (!text) return defaultValue;
    if (auto value = DateTimeFromText(*text)) return *value;
    LogUnreadable("date-time", key, "\"" + *text + "\" is not a binary date");
    return defaultValue;
}

std::string SettingsStoreUtility::DateTimeToText(const DateTime& value) {
    return std::to_string(value.ToBinary());
}

std::optional<DateTime> SettingsStoreUtility::DateTimeFromText(std::string_view text) {
    std::int64_t data = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, data);
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and only
    // the ptr test refuses it. A number too large for 64 bits is reported through ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return DateTime::FromBinary(data);
}

// ---- Maps and records -------------------------------------------------------

void SettingsStoreUtility::SaveDict(const std::string& key, const StringIntMap& map) {
    SaveText(key, Serialize(map));
}

StringIntMap SettingsStoreUtility::LoadDict(const std::string& key) {
    const auto text = LoadText(key);
    if (!text) return {};
    std::string error;
    auto map = DecodeMap(*text, error);
    if (!map) {
        LogUnreadable("map", key, error);
        return {};
    }
    return std::move(*map);
}

std::string SettingsStoreUtility::Serialize(const StringIntMap& map) {
    ByteWriter out;
    out.U8(kMagic0);
    out.U8(kMagic1);
    out.U8(kMapVersion);
    out.U8(kMapKind);
    out.U32(static_cast<std::uint32_t>(map.size()));
    // std::map iterates in name order, so equal maps give the same text. One entry "a" = 5 takes 4
    // header, 4 count, 6 name and 5 value bytes: 19 in all, or 28 Base64 characters.
    for (const auto& [name, value] : map) {
        out.U8(kTagText);
        out.U32(static_cast<std::uint32_t>(name.size()));
        out.Bytes(name);
        out.U8(kTagInt);
        out.I32(value);
    }
    return EncodeBase64(out.Result());
}

std::string SettingsStoreUtility::EncodeRecord(std::uint8_t kind, std::uint8_t version,
                                               std::span<const std::int32_t> members) {
    ByteWriter out;
    out.U8(kMagic0);
    out.U8(kMagic1);
    out.U8(version);
    out.U8(kind);
    // The count has a single byte, so a record must stay within 255 members; a wrapped count would
    // fail the comparison in DecodeRecord.
    out.U8(static_cast<std::uint8_t>(members.size()));
    for (const std::int32_t v : members) {
        out.U8(kTagInt);
        out.I32(v);
    }
    return EncodeBase64(out.Result());
}

std::optional<std::vector<std::int32_t>> SettingsStoreUtility::DecodeRecord(
    const std::string& text, std::uint8_t kind, std::span<const std::uint8_t> memberSince,
    std::string& error) {
    std::uint8_t version = 0;
    const auto bytes = OpenPayload(text, kind, version, error);
    if (!bytes) return std::nullopt;

    // The highest `since` is the version that LayoutVersion writes on saving. With memberSince {1,
    // 1, 2}, version 1 carries two members, version 2 three, and version 3 is refused. The count
    // below stops at the first newer member, so memberSince must not decrease: new members go at
    // the end.
    std::uint8_t newest = 1;
    for (const auto since : memberSince) newest = since > newest ? since : newest;
    if (version < 1 || version > newest) {
        error = "layout version " + std::to_string(version) + " is unknown here";
        return std::nullopt;
    }
    // The members a value of that version carries: those added up to it.
    std::size_t expected = 0;
    while (expected < memberSince.size() && memberSince[expected] <= version) ++expected;

    ByteReader in(std::span<const std::uint8_t>(*bytes).subspan(4));
    const auto count = in.U8();
    if (!count || *count != expected) {
        error = "member count does not match layout version " + std::to_string(version);
        return std::nullopt;
    }
    std::vector<std::int32_t> values;
    values.reserve(expected);
    for (std::size_t i = 0; i < expected; ++i) {
        // Tag and value are both read before either is tested, so a cut-off member reports
        // "truncated" even if its tag is wrong too.
        const auto tag = in.U8();
        const auto value = in.I32();
        if (!tag || !value) {
            error = "truncated";
            return std::nullopt;
        }
        if (*tag != kTagInt) {
            error = "member " + std::to_string(i) + " is not an integer";
            return std::nullopt;
        }
        values.push_back(*value);
    }
    // Bytes after the last member mean the text is not what EncodeRecord writes, so the values
    // already read are dropped.
    if (in.Left() != 0) {
        error = "trailing bytes";
        return std::nullopt;
    }
    return values;
}

std::optional<StringIntMap> SettingsStoreUtility::DecodeMap(const std::string& text,
                                                            std::string& error) {
    std::uint8_t version = 0;
    const auto bytes = OpenPayload(text, kMapKind, version, error);
    if (!bytes) return std::nullopt;
    if (version != kMapVersion) {
        error = "layout version " + std::to_string(version) + " is unknown here";
        return std::nullopt;
    }
    ByteReader in(std::span<const std::uint8_t>(*bytes).subspan(4));
    const auto count = in.U32();
    if (!count) {
        error = "truncated";
        return std::nullopt;
    }
    StringIntMap map;
    // The stored count is not used to reserve memory. If it is larger than the data, the loop ends
    // at the first read that runs short.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto textTag = in.U8();
        const auto length = in.U32();
        if (!textTag || !length || *textTag != kTagText) {
            error = textTag && *textTag != kTagText ? "entry name is not a text" : "truncated";
            return std::nullopt;
        }
        auto name = in.Text(*length);
        const auto intTag = in.U8();
        const auto value = in.I32();
        // After a failed Text the position has not moved, so the two reads that follow may still
        // succeed on bytes of the name. Hence name is tested along with them.
        if (!name || !intTag || !value) {
            error = "truncated";
            return std::nullopt;
        }
        if (*intTag != kTagInt) {
            error = "entry value is not an integer";
            return std::nullopt;
        }
        // Serialize cannot write a name twice, as map keys are unique, so a repeat marks the text
        // as damaged; without the test the first value would win silently.
        if (!map.emplace(std::move(*name), *value).second) {
            error = "repeated entry name";
            return std::nullopt;
        }
    }
    if (in.Left() != 0) {
        error = "trailing bytes";
        return std::nullopt;
    }
    return map;
}

// ---- Base64 -----------------------------------------------------------------

std::string SettingsStoreUtility::EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Four characters for every three bytes begun: 19 bytes give (19 + 2) / 3 * 4 = 28.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as a sum because size() - 3 would wrap for fewer than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes. The header bytes 'V', 'T', 1 make
        // 0x565401, indexes 21, 37, 16 and 1, so a version 1 payload begins with "VlQB".
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "=". A lone 'V' (0x56)
        // has indexes 21 and 32 and becomes "Vg==".
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2) n |= bytes[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict: whole quartets, padding only at the end, unused bits zero, no spaces.
std::optional<std::vector<std::uint8_t>> SettingsStoreUtility::DecodeBase64(std::string_view text) {
    // An empty text passes and decodes to no bytes; OpenPayload then refuses it by size.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // A '=' in third place counts only if the fourth is one as well. In "AB=C" pad stays 0 and
        // the '=' is refused by Base64Value.
        const std::size_t pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=')
                                     : 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // Padded places still shift in six zero bits, so n has the same 24-bit layout whatever
            // the padding.
            if (j >= 4 - pad) {
                n <<= 6;
                continue;
            }
            const int v = Base64Value(text[i + j]);
            if (v < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // The bits below the last whole byte must be zero. "Vh==" would yield the same byte as
        // "Vg==" but leaves 0x1000 in the low 16 bits and is refused, so each byte sequence has
        // just one accepted text.
        if ((pad == 1 && (n & 0xff)) || (pad == 2 && (n & 0xffff))) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

// ---- Store access -----------------------------------------------------------

void SettingsStoreUtility::SaveText(const std::string& key, const std::string& text) {
    SettingsStore::Current().SetString(key, text);
}

std::optional<std::string> SettingsStoreUtility::LoadText(const std::string& key) {
    // A number under a text key is treated as missing, like an absent key.
    auto& store = SettingsStore::Current();
    if (store.KindOf(key) != SettingsStore::Kind::Text) return std::nullopt;
    return store.GetString(key, "");
}

void SettingsStoreUtility::LogUnreadable(const char* kind, const std::string& key,
                                         const std::string& error) {
    // Deserialize works on a bare text and passes an empty key, which leaves the "under" part out
    // of the message.
    const std::string where = key.empty() ? "" : " under \"" + key + "\"";
    Log::Warn(std::string("Stored ") + kind + where + " is unreadable (" + error +
              "); using the default");
}

}  // namespace vt
