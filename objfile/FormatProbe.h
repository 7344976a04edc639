// The first bytes of a file, as the format tests look at them.
#pragma once

#include <cstddef>
#include <string>

// Up to `count` bytes from the start of the file `name`, opened in text mode
// as the format tests read it; empty when the file cannot be opened (a
// folder included) or is empty.
std::string ReadLeadingBytes(const std::string& name, std::size_t count);
