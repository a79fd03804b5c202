// Fuzzes the scene layout JSON loaders (farm and store): layout data is
// validated on load, so any text must be answered with a layout or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/farm_layout.h"
#include "scene/store_layout.h"
#include "platform/log.h"

// Unreadable values are logged; millions of lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vt::Log::SetLevel(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vt::ParseFarmLayout(text);
    std::string error;
    (void)vt::ParseStoreLayout(text, &error);
    return 0;
}
