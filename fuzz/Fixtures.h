// Small valid inputs that the fuzz targets put beside the fuzzed files, so
// that names in fuzzed command, module and reference files find real
// objects to read: x.obj (COFF), y.lib (COFF library), z.obj (OMF).
#pragma once

namespace fuzz {
void WriteFixtureObjects();
}
