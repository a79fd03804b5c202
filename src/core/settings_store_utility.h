#pragma once
// Encodings of the values the settings store cannot hold directly: booleans,
// date-times, records and text-to-integer maps.
//
// Stored layout of a record or map (Base64, standard alphabet, padded):
//   "VT"  magic
//   u8    layout version of that kind (a newer version only appends members)
//   u8    kind id
//   record: u8 member count, then per member: u8 type tag 1, i32 little-endian
//   map:    u32 entry count, then per entry: u8 tag 2, u32 length, UTF-8 bytes,
//           u8 tag 1, i32 value
// Anything that does not decode completely reads as missing (logged), so the
// caller's default applies.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/clock.h"

namespace vt {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar instant in 100 ns ticks since 0001-01-01 00:00:00. A Local value
// holds wall-clock ticks of the device's time zone; Utc and Unspecified hold
// UTC ticks.
class DateTime {
public:
    using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Last tick of 9999-12-31.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0001-01-01 .. 9999-12-31 are clamped into it.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind);
    // The instant as UTC, or as the local wall-clock time at that instant.
    static DateTime FromTimePoint(Clock::TimePoint utc, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime UtcNow();
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    // The UTC instant this value stands for (clamped to what a time point holds).
    Clock::TimePoint ToTimePoint() const;
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    constexpr DateTime AddTicks(std::int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }

    // 64-bit binary form: 62 tick bits, bit 62 = UTC, bit 63 = local. A local
    // value is stored as its UTC ticks, so it survives a time-zone change.
    std::int64_t ToBinary() const;
    // Empty when the tick bits lie past 9999-12-31.
    static std::optional<DateTime> FromBinary(std::int64_t data);

    // Ordered by ticks, then kind.
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

using StringIntMap = std::map<std::string, int>;

// How one 32-bit member of a record is read and written; `since` is the layout
// version that added it.
template <typename R>
struct RecordMember {
    std::int32_t (*get)(const R&);
    void (*set)(R&, std::int32_t);
    std::uint8_t since = 1;
};

namespace detail {
template <typename T>
struct MemberPointer;
template <typename C, typename M>
struct MemberPointer<M C::*> {
    using Class = C;
    using Type = M;
};
}  // namespace detail

// Member<&FieldData::landAmount>() for an int or enum member.
template <auto Ptr>
constexpr RecordMember<typename detail::MemberPointer<decltype(Ptr)>::Class> Member(
    std::uint8_t since = 1) {
    using C = typename detail::MemberPointer<decltype(Ptr)>::Class;
    using M = typename detail::MemberPointer<decltype(Ptr)>::Type;
    static_assert(std::is_enum_v<M> || std::is_same_v<M, int>, "records hold 32-bit members");
    return {[](const C& r) { return static_cast<std::int32_t>(r.*Ptr); },
            [](C& r, std::int32_t v) { r.*Ptr = static_cast<M>(v); }, since};
}

// Specialised next to each stored record:
//   static constexpr std::uint8_t kKindId;      unique per kind, below 100
//   static constexpr const char* kName;
//   static constexpr std::array<RecordMember<R>, N> kMembers;   in stored order
template <typename R>
struct RecordLayout;

template <typename R>
concept StoredRecord = requires {
    { RecordLayout<R>::kKindId } -> std::convertible_to<std::uint8_t>;
    RecordLayout<R>::kMembers.size();
};

class SettingsStoreUtility {
public:
    static void Save(const std::string& key, int value);
    // true is stored as the key's own name, false as the empty text.
    static void Save(const std::string& key, bool value);
    static void Save(const std::string& key, const DateTime& value);

    static int Load(const std::string& key, int defaultValue);
    static bool Load(const std::string& key, bool defaultValue);
    static DateTime Load(const std::string& key, const DateTime& defaultValue);

    static void SaveDict(const std::string& key, const StringIntMap& map);
    // Absent or undecodable: a new empty map.
    static StringIntMap LoadDict(const std::string& key);

    template <StoredRecord R>
    static std::string Serialize(const R& record) {
        const auto values = MembersOf(record);
        return EncodeRecord(RecordLayout<R>::kKindId, LayoutVersion<R>(), values);
    }
    static std::string Serialize(const StringIntMap& map);

    // T is a stored record or StringIntMap. Empty (and logged) when the text is
    // not a complete value of that kind.
    template <typename T>
    static std::optional<T> Deserialize(const std::string& text) {
        std::string error;
        auto value = Decode<T>(text, error);
        if (!value) LogUnreadable(KindName<T>(), "", error);
        return value;
    }

    template <StoredRecord R>
    static void SaveRecord(const std::string& key, const R& record) {
        SaveText(key, Serialize(record));
    }
    // Empty when the key is absent or holds an unreadable record (logged).
    template <StoredRecord R>
    static std::optional<R> LoadRecord(const std::string& key) {
        const auto text = LoadText(key);
        if (!text) return std::nullopt;
        std::string error;
        auto value = Decode<R>(*text, error);
        if (!value) LogUnreadable(RecordLayout<R>::kName, key, error);
        return value;
    }

    // The date-time entry text: signed decimal of the binary form.
    static std::string DateTimeToText(const DateTime& value);
    // Empty for anything but a signed 64-bit decimal holding a valid binary form.
    static std::optional<DateTime> DateTimeFromText(std::string_view text);

    static std::string EncodeBase64(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

private:
    template <typename R>
    static constexpr std::uint8_t LayoutVersion() {
        std::uint8_t version = 1;
        for (const auto& m : RecordLayout<R>::kMembers) version = m.since > version ? m.since : version;
        return version;
    }

    template <typename R>
    static auto MembersOf(const R& record) {
        std::array<std::int32_t, RecordLayout<R>::kMembers.size()> values{};
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = RecordLayout<R>::kMembers[i].get(record);
        return values;
    }

    template <typename T>
    static std::optional<T> Decode(const std::string& text, std::string& error) {
        if constexpr (std::is_same_v<T, StringIntMap>) {
            return DecodeMap(text, error);
        } else {
            static_assert(StoredRecord<T>, "Deserialize reads records and maps");
            constexpr auto& members = RecordLayout<T>::kMembers;
            std::array<std::uint8_t, members.size()> since{};
            for (std::size_t i = 0; i < since.size(); ++i) since[i] = members[i].since;
            const auto values = DecodeRecord(text, RecordLayout<T>::kKindId, since, error);
            if (!values) return std::nullopt;
            // Members newer than the stored layout keep the record's own defaults.
            T record{};
            for (std::size_t i = 0; i < values->size(); ++i) members[i].set(record, (*values)[i]);
            return record;
        }
    }

    template <typename T>
    static const char* KindName() {
        if constexpr (std::is_same_v<T, StringIntMap>) {
            return "map";
        } else {
            return RecordLayout<T>::kName;
        }
    }

    static std::string EncodeRecord(std::uint8_t kind, std::uint8_t version,
                                    std::span<const std::int32_t> members);
    static std::optional<std::vector<std::int32_t>> DecodeRecord(
        const std::string& text, std::uint8_t kind, std::span<const std::uint8_t> memberSince,
        std::string& error);
    static std::optional<StringIntMap> DecodeMap(const std::string& text, std::string& error);

    static void SaveText(const std::string& key, const std::string& text);
    static std::optional<std::string> LoadText(const std::string& key);
    static void LogUnreadable(const char* kind, const std::string& key, const std::string& error);
};

}  // namespace vt
