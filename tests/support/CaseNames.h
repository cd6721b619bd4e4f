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

// A case's name from a file's name, without its extension: "lost-in-level-1.replay" names
// lost_in_level_1.
inline std::string caseNameOfFile(std::string name)
{
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (ch == '-')
            ch = '_';
    return name;
}
