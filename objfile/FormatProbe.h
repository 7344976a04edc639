// The first bytes of a file, as the format tests look at them, the three
// tests applied to bytes read once, and the reader for each format.
#pragma once

#include "platform/RunRules.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct CFileName;
class CObjectFile;

// The most bytes that any of the format tests looks at.
constexpr std::size_t LeadingByteCount = 20;

// Up to `count` bytes from the start of the file `name`, opened in text mode
// as the format tests read it; empty when the file cannot be opened (a
// folder included) or is empty.
std::string ReadLeadingBytes(const std::string& name, std::size_t count);

// The formats in the order in which they are tested.
enum class SourceFormat { None, CoffObject, RoffObject, CoffArchive };

// The first of the three tests, in their order, that `start` (the file's
// first LeadingByteCount bytes, or all of a shorter file) passes. Each test
// looks at a prefix of these bytes only, so the answer is that of the tests
// reading the file by themselves.
// Under today's rules a start that passes none of them but announces one of
// the kinds of objfile/CoffKinds (bitcode, a short import member, a big or
// anonymous object, an object of another machine) is a COFF object, which
// its reader reads or passes over.
SourceFormat TestFormats(std::string_view start, const CRunRules& rules = {});

// The reader for a source of the format `format`; null for None. The
// program, the tests and the fuzz targets make their readers here.
// It reads by `rules`.
std::unique_ptr<CObjectFile> MakeReader(SourceFormat format, const CFileName& name,
                                        const CRunRules& rules = {});
