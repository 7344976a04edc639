// The readable declarations of a run of entries, for the /V comments. Each
// text depends on its entry's name alone, so a large run is decoded by
// several threads at once; the writer then writes the texts in entry order,
// and the output is the same as decoding one entry after the other.
#pragma once

#include "exports/NameDef.h"

#include <span>
#include <string>
#include <vector>

// The entries' GetUnmangledText, with line feeds and carriage returns
// written as "\n" and "\r", in entry order.
std::vector<std::string> CommentTexts(std::span<const CNameDef* const> entries);

// How many entries one call of CommentTexts is given at a time by the writer.
constexpr std::size_t CommentBatch = 8192;
