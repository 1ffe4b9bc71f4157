// Replay files come from other people's machines: the reader either refuses the bytes with a message or
// gives a replay that, written out again, reads back the same.
#include "app/ReplayFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<Replay> replay = DecodeReplay(data, size, error);
    if (!replay)
    {
        if (error.empty())
        {
            std::fprintf(stderr, "fuzz_replay: refused without a message\n");
            std::abort();
        }
        return 0;
    }
    ReplayEncoder encoder;
    encoder.Begin(replay->header);
    ReplayFrames::Reader reader = replay->frames.Read();
    for (ReplayFrame f; reader.Next(f);)
        encoder.Add(f);
    if (replay->complete)
        encoder.End();
    else
        encoder.Flush();
    const std::vector<std::uint8_t> bytes = encoder.TakeBytes();
    const std::optional<Replay> again = DecodeReplay(bytes.data(), bytes.size(), error);
    if (!again || again->frames.Decoded() != replay->frames.Decoded() || again->complete != replay->complete ||
        again->header.seed != replay->header.seed || again->header.player != replay->header.player)
    {
        std::fprintf(stderr, "fuzz_replay: a replay read back differently: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
