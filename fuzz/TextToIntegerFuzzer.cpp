// SPDX-License-Identifier: GPL-3.0-or-later
// Compares TextToInteger with a second, independent reading of the same grammar, and stops at
// the first input on which they differ.
#include "TextToIntegerReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void PrintText(std::string_view text)
{
    std::fputc('"', stderr);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", byte);
        }
    }
    std::fputc('"', stderr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto disagreement = DisagreementWithReference(text)) {
        std::fputs("TextToInteger disagrees with the reference reading of ", stderr);
        PrintText(text);
        std::fprintf(stderr, ": %s\n", disagreement->c_str());
        std::abort();
    }
    return 0;
}
