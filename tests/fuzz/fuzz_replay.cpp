// Arbitrary bytes as a replay file. Reading never crashes, hangs or raises anything but the
// replay's own error, and what is read writes back to a file that reads the same. The bytes are
// also read with their last four replaced by a valid checksum, so that the fuzzer reaches past it
// into the items; a file that reads is then played headless, which ends in a verdict, never in a
// crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/GameReplay.h"
#include "replay/ReplayFile.h"

namespace {

void readAndPlay(const std::vector<uint8_t>& bytes)
{
    replay::Recording recording;
    try {
        recording = replay::decode(bytes);
    } catch (const replay::ReplayError&) {
        return;
    }
    if (!(replay::decode(replay::encode(recording)) == recording))
        std::abort();
    if (replay::refusal(recording).empty())
        (void)replay::verify(recording);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    readAndPlay(bytes);
    if (size >= 4) {
        bytes.resize(size - 4);
        const uint32_t c = replay::crc32(bytes);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(c >> (8 * i)));
        readAndPlay(bytes);
    }
    return 0;
}
