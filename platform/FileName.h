// A file name from the command line, a command file or a module file, in the
// two forms the program needs: as typed (to open or create the file) and as
// shown (in messages, module headings and the LIBRARY line: the upper-case
// form when the word was converted, else the same text).
#pragma once

#include <string>

struct CFileName {
    std::string m_strTyped;
    std::string m_strShown;

    static CFileName Same(std::string text) {
        CFileName name{text, {}};
        name.m_strShown = std::move(text);
        return name;
    }
    bool IsEmpty() const { return m_strTyped.empty(); }
};
