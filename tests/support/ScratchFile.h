// A file with the given bytes in a scratch folder of its own; both go at
// the end of the object's scope.
#pragma once

#include "support/TestFiles.h"

#include <string>
#include <string_view>

class ScratchFile {
public:
    explicit ScratchFile(std::string_view bytes, const std::string& name = "input.obj");

    const std::string& Path() const { return m_strPath; }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    std::string m_strPath;
};
