// Golden screens for the end-to-end tests: snapshots written back in the
// headless format and compared with files under tests/e2e/golden/. With
// ZONEDIAL_UPDATE_GOLDEN=1 the files are written instead (review them by eye,
// and the PNGs with an image viewer, before committing).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {

// The snapshot as the program wrote it: header, 25 rows, and the colour rows when present.
std::string formatSnapshot(const Snapshot& snapshot);

// Compares every snapshot of the run with golden/<name>.txt; gives the first
// difference, or the empty text when they agree (or the file was updated).
std::string compareWithGolden(const std::string& name, const std::vector<Snapshot>& snapshots);

// Compares a written file with golden/<name>: a PNG by its pixels, any other byte for byte.
std::string compareFileWithGolden(const std::string& name, const std::filesystem::path& file);

}  // namespace zonedial::e2e
