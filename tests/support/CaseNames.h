#pragma once
// Names for the cases of a table-driven test, made from each case's description.
#include <cctype>
#include <string>

namespace fi::testing {

/// "a key written twice" -> "a_key_written_twice": what gtest accepts as a case name.
inline std::string CaseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

/// For INSTANTIATE_TEST_SUITE_P over cases that have a `what` description.
struct NameByWhat {
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param.what);
    }
};

}  // namespace fi::testing
