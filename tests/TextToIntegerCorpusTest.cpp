// SPDX-License-Identifier: GPL-3.0-or-later
// Every seed of the fuzzer is a row here, so that a fault its seeds reveal fails a plain test run,
// without the fuzzer.
#include "TextToIntegerReference.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TSeed {
    std::string name;
    std::string text;
};

void PrintTo(const TSeed& seed, std::ostream* out)
{
    *out << testing::PrintToString(seed.text);
}

// The folder's files in name order; each file's bytes are the text, with no line ending added.
std::vector<TSeed> Seeds()
{
    std::vector<TSeed> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(TABRELLES_FUZZ_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        if (!file) {
            throw std::runtime_error("cannot read the seed " + entry.path().string());
        }
        // A row's name takes letters, digits and underscores only.
        std::string name = entry.path().filename().string();
        std::replace_if(
            name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
        seeds.push_back({name, {std::istreambuf_iterator<char>(file), {}}});
    }
    std::sort(seeds.begin(), seeds.end(),
              [](const TSeed& a, const TSeed& b) { return a.name < b.name; });
    return seeds;
}

class TextToIntegerSeed : public testing::TestWithParam<TSeed> {};

TEST_P(TextToIntegerSeed, AgreesWithTheReferenceReading)
{
    EXPECT_EQ(DisagreementWithReference(GetParam().text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(FuzzCorpus, TextToIntegerSeed, testing::ValuesIn(Seeds()),
                         [](const auto& info) { return info.param.name; });

} // namespace
