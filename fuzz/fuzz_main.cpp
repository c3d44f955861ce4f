// The libFuzzer target of the file readers. The reader under test is named
// by VELMOR_FUZZ_READER in the environment; "list" prints the names.
#include "fuzz_readers.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
FuzzReaders::Reader reader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    const char *name = std::getenv("VELMOR_FUZZ_READER");
    if (name && std::strcmp(name, "list") == 0) {
        for (const char *known : FuzzReaders::names())
            std::printf("%s\n", known);
        std::exit(0);
    }
    reader = name ? FuzzReaders::find(name) : nullptr;
    if (!reader) {
        std::fprintf(stderr, "VELMOR_FUZZ_READER names no reader (\"list\" shows them)\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    reader(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
