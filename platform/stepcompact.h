#pragma once
// Run-length compaction of the step file: "DECOUPE.TXT" (one line per step)
// becomes "DECOUPE.DPC" (one line per run of steps with the same output bytes:
// the count, "-", and the run's last step line). One pass; memory holds only
// the current run and fixed buffers, whatever the file's size.
#include <QString>
#include <cstdint>

namespace vx::compact {

struct Progress {
    bool started = false;      // both files were opened; `total` is meaningful
    std::int64_t total = 0;    // steps of the runs written so far
};

// Compacts the step file of `folder` (names found without regard to case) and
// deletes it. Throws vx::VxError: 53 when the step file is missing (nothing
// written), the open error when the compacted file cannot be created (the
// step file stays), 5 at a line without "*" or without ";" before its first
// "*" (the runs before it stay written). `progress` tells what was done.
void compactStepFile(const QString& folder, Progress& progress);

} // namespace vx::compact
