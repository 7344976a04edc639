// The public names of one COFF symbol table: every external symbol (storage
// class 2) defined in a section of the object (section number above 0), in
// table order. Auxiliary records are tested like any other record.
#pragma once

#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"

class CCoffSections;
class CDiagnosticSink;
class CEntryList;

// Appends an export entry for each public symbol of the table to `entries`,
// in table order. False when the end of the input's region cuts the table
// short (the names before the cut are appended) or cuts a long name short
// (the names before that symbol are appended). Error 4096 for each name that
// is too long, as it is named.
bool AddPublicNames(CBinaryInput& in, const CoffTables& tables, CEntryList& entries,
                    CDiagnosticSink& sink);

// Today's rules: the same for an ordinary or a big object's table
// (`tables`), with its section headers: auxiliary records are stepped over,
// common symbols are public too, each entry is marked data unless its
// section holds code, and no name is too long.
bool AddTodayNames(CBinaryInput& in, const CoffTables& tables, const CCoffSections& sections,
                   CEntryList& entries);
