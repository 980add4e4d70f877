#pragma once
// One fuzz target per reader of the program. Each file defines its target with
// VX_FUZZ_TARGET(name) { ... } over the bytes of one input. Built with
// VORLIX_FUZZ (clang, libFuzzer) each target is a fuzzer of its own; in the
// normal build all of them go into vx_fuzz_replay, which feeds them the seed
// corpus and the inputs that once failed (tests/fuzz/<name>/).
//
// A target returns 0. A broken promise of the reader (a file changed that must
// not be, a count accepted that the machine cannot hold) ends the process
// through VX_FUZZ_CHECK, which both the fuzzer and ctest report.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vxfuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct Register {
    Register(const char* name, Target target);
};

// The input as bytes.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of the process's own, created on first use, for the files a
// reader needs to find on disk; every target keeps to a sub-folder of it.
QString folder(const char* name);
// Writes the bytes to the file (replacing it).
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The configuration's start values, and the drive's promises on a
// configuration loaded from a file: step lengths and step counts above 0 (or
// their start value 0), a maximum speed above 0 within the feed bar's range.
void startValues();
void checkConfiguration();

// Dialogs answered by script (a message box answers OK, a yes/no question
// yes) and their record cleared before each input.
void scriptDialogs();

[[noreturn]] inline void failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
    std::abort();
}

} // namespace vxfuzz

#define VX_FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) ::vxfuzz::failed(#cond, __FILE__, __LINE__); \
    } while (0)

#ifdef VX_FUZZ_LIBFUZZER
#define VX_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define VX_FUZZ_TARGET(name) \
    static int vx_fuzz_##name(const std::uint8_t* data, std::size_t size); \
    static const ::vxfuzz::Register vx_fuzz_register_##name(#name, vx_fuzz_##name); \
    static int vx_fuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
