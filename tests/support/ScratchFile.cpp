/*
 * Creates the scratch file by writing the bytes into its own folder.
 */
#include "support/ScratchFile.h"

// The folder is declared before the path, so it exists when the path is built from it.
ScratchFile::ScratchFile(std::string_view bytes, const std::string& name)
    : m_strPath((m_folder / name).string()) {
    WriteText(m_strPath, bytes);
}
