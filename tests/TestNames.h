#pragma once
// Names of parameterised test cases. A case's name is its own description, never
// the bytes of its parameter: the same from build to build, and the test list
// stays short. Test names take letters, digits and underscores only.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace tarvex::testnames {

// `text` with its letters and digits kept and every run of other characters made
// one underscore ("over, click, away" gives "over_click_away"); "empty" for a
// text without either.
inline std::string testName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !out.empty()) out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "empty" : out;
}

// The name generator of cases that carry their description in a member `name`.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.name);
    }
};

}  // namespace tarvex::testnames
