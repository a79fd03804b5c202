#pragma once
// Names the cases of a parameterised test after what gtest prints of their
// parameter (its PrintTo), so that --gtest_list_tests, the name and a failure
// all say the same case: "1080x2340_Desktop", "ja". Each run of characters a
// test name may not hold becomes one "_", and none is left at either end.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vt::testing {

inline std::string ParamNameOf(const std::string& printed) {
    std::string name;
    bool gap = false;
    for (const char c : printed) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

struct PrintedParamName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return ParamNameOf(::testing::PrintToString(info.param));
    }
};

}  // namespace vt::testing
