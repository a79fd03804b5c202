// Fuzzes the settings-store value decoders: Base64, the records and the map
// of every layout version, and the date-time text. A save can hold any text
// under any key, so each decoder must answer "unreadable" instead of crashing,
// and a value it does accept must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings_store_utility.h"
#include "core/user_data.h"
#include "platform/log.h"

namespace {

template <typename T>
void RoundTrip(const std::string& text) {
    const auto value = vt::SettingsStoreUtility::Deserialize<T>(text);
    if (!value) return;
    const auto again = vt::SettingsStoreUtility::Deserialize<T>(vt::SettingsStoreUtility::Serialize(*value));
    if (!again || !(*again == *value)) std::abort();
}

}  // namespace

// Unreadable values are logged; millions of lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vt::Log::SetLevel(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Inputs are both raw texts and the bytes a Base64 text would carry.
    const std::string encoded = vt::SettingsStoreUtility::EncodeBase64({data, size});
    for (const std::string* t : {&text, &encoded}) {
        RoundTrip<vt::FieldData>(*t);
        RoundTrip<vt::LandData>(*t);
        RoundTrip<vt::StoreData>(*t);
        RoundTrip<vt::StringIntMap>(*t);
    }
    if (const auto bytes = vt::SettingsStoreUtility::DecodeBase64(text)) {
        if (vt::SettingsStoreUtility::EncodeBase64(*bytes).size() != (bytes->size() + 2) / 3 * 4) std::abort();
    }
    if (const auto date = vt::SettingsStoreUtility::DateTimeFromText(text)) {
        const auto back = vt::SettingsStoreUtility::DateTimeFromText(vt::SettingsStoreUtility::DateTimeToText(*date));
        if (!back) std::abort();
    }
    return 0;
}
