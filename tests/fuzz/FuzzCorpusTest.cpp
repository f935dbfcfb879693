/*
 * Replays the stored seed files through the fuzz harnesses as ordinary tests, so a broken property
 * shows up without running a fuzzer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/Harnesses.h"

namespace horde::fuzz {
namespace {

namespace fs = std::filesystem;

// The corpus sits beside this file; __FILE__ finds it without a machine path in the source.
const fs::path CorpusRoot = fs::path(__FILE__).parent_path() / "corpus";

// Binary mode keeps each byte as stored; a file that does not open reads as empty.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A harness returns an empty string when all its properties hold, otherwise a description of the
// one that broke. The minimum count stops an emptied folder from passing.
void ReplayCorpus(const char* harness, std::string (*run)(std::span<const std::uint8_t>)) {
    const fs::path folder = CorpusRoot / harness;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(run(ReadFile(entry.path())), "") << entry.path().filename();
    }
    EXPECT_GE(files, 5) << "seed corpus of " << harness << " is missing files";
}

TEST(FuzzCorpus, StoredValueSeedsKeepEveryPipelineProperty) { ReplayCorpus("stored_value", RunStoredValueHarness); }

TEST(FuzzCorpus, JsonTableSeedsKeepEveryLoaderProperty) { ReplayCorpus("json_table", RunJsonTableHarness); }

}  // namespace
}  // namespace horde::fuzz
