#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names a parameterised test after its case's `what` text.
struct NamedByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name;
        bool upper = true;
        for (const char* p = info.param.what; *p; ++p) {
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (std::isalnum(ch)) {
                name += upper ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    }
};
