// libFuzzer entry point; built on its own with clang++ -fsanitize=fuzzer, never by the test glob.
#include <cstdio>
#include <cstdlib>

#include "fuzz/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = horde::fuzz::RunJsonTableHarness({data, size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
