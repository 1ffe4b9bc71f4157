#include "app/ReplayFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

ReplayHeader Header()
{
    ReplayHeader h;
    h.program = "0.1.0";
    h.commit = "abc1234";
    h.seed = 18446744073709551615ull;
    h.autoplay = true;
    h.width = 540;
    h.height = 960;
    h.player["PLAYER_MAP_LEVEL_KEY"] = std::int64_t{7};
    h.player["PLAYER_NAME_KEY"] = std::string("Åsa");
    return h;
}

ReplayEvent Pointer(float x, float y) { return {ReplayEvent::Kind::Pointer, x, y, 0, 0, 0, false, {}}; }
ReplayEvent Button(int b, bool down) { return {ReplayEvent::Kind::Button, 0, 0, b, 0, 0, down, {}}; }
ReplayEvent Key(int k, bool down) { return {ReplayEvent::Kind::Key, 0, 0, k, 0, 0, down, {}}; }
ReplayEvent Text(std::string t) { return {ReplayEvent::Kind::Text, 0, 0, 0, 0, 0, false, std::move(t)}; }
ReplayEvent Resize(int w, int h) { return {ReplayEvent::Kind::Screen, 0, 0, 0, w, h, false, {}}; }
ReplayEvent Stick(float x) { return {ReplayEvent::Kind::Stick, x, 0, 0, 0, 0, false, {}}; }

// Frames that use every branch of the encoding: fixed and changing steps, whole-pixel and fractional
// pointers (negative moves too), a tap inside one frame, keys, text, no focus, and a frame with more
// events than fit in its count bits.
std::vector<ReplayFrame> Frames()
{
    std::vector<ReplayFrame> frames;
    frames.push_back({1.0f / 60, true, {Pointer(540, 960), Button(0, true)}});
    frames.push_back({1.0f / 60, true, {Pointer(530, 961)}});
    frames.push_back({0.0213f, true, {Pointer(512.25f, 900.5f), Button(0, false), Button(0, true), Button(0, false)}});
    frames.push_back({0.0f, false, {Resize(960, 540)}});
    frames.push_back({0.0071f, true, {Key(3, true), Text("Ola "), Key(3, false), Button(2, true)}});
    frames.push_back({0.0071f, true, {Stick(-0.73f), Stick(1.0f)}});
    ReplayFrame busy{1.0f / 144, true, {}};
    for (int i = 0; i < 100; ++i)
        busy.events.push_back(Pointer(static_cast<float>(i), static_cast<float>(-i)));
    frames.push_back(busy);
    return frames;
}

std::vector<std::uint8_t> Encode(bool end, int flushEvery = 2)
{
    ReplayEncoder enc;
    enc.Begin(Header());
    int n = 0;
    for (const ReplayFrame& f : Frames())
    {
        enc.Add(f);
        if (++n % flushEvery == 0)
            enc.Flush();
    }
    end ? enc.End() : enc.Flush();
    return enc.TakeBytes();
}

std::optional<Replay> Decode(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return DecodeReplay(bytes.data(), bytes.size(), error);
}

TEST(ReplayFormatTest, WhatIsWrittenReadsBackFrameForFrame)
{
    for (bool end : {true, false})
    {
        std::string error;
        const auto replay = Decode(Encode(end), error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->complete, end);
        EXPECT_EQ(replay->frames, Frames());
        EXPECT_EQ(replay->header.seed, Header().seed);
        EXPECT_EQ(replay->header.player, Header().player);
        EXPECT_EQ(replay->header.commit, "abc1234");
        EXPECT_TRUE(replay->header.autoplay);
        EXPECT_EQ(replay->header.width, 540);
    }
}

TEST(ReplayFormatTest, AStillFingerAndAFixedStepCostAByteAFrame)
{
    ReplayEncoder enc;
    enc.Begin(Header());
    const std::size_t headerBytes = enc.TakeBytes().size();
    (void)headerBytes;
    for (int i = 0; i < 3600; ++i)
        enc.Add({1.0f / 60, true, {}});
    enc.Flush();
    EXPECT_LT(enc.TakeBytes().size(), 3600u + 64u);
}

TEST(ReplayFormatTest, ForeignFilesAreRefusedAsNotAReplay)
{
    const std::vector<std::vector<std::uint8_t>> foreign = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13},
        {'{', '"', 's', 'e', 'e', 'd', '"', ':', '1', '}'},
        {'S', 'N', 'O', 'W', 'R', 'P', 'L'},
    };
    for (const auto& bytes : foreign)
    {
        std::string error;
        EXPECT_FALSE(Decode(bytes, error));
        EXPECT_EQ(error, "not a snowcrowd replay");
    }
}

TEST(ReplayFormatTest, ACutInsideAChunkIsRefusedAndACutBetweenChunksEndsEarly)
{
    const std::vector<std::uint8_t> whole = Encode(true);
    int accepted = 0;
    for (std::size_t n = 10; n < whole.size(); ++n)
    {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        std::string error;
        const auto replay = Decode(cut, error);
        if (replay)
        {
            // Only a cut at a chunk boundary reads, as a run killed after that flush would.
            ++accepted;
            EXPECT_FALSE(replay->complete);
            EXPECT_LT(replay->frames.size(), Frames().size() + 1);
        }
        else
        {
            EXPECT_NE(error.find("damaged"), std::string::npos) << n << ": " << error;
        }
    }
    // After the header and after each frames chunk (one every two frames).
    EXPECT_EQ(accepted, 1 + static_cast<int>((Frames().size() + 1) / 2));
}

TEST(ReplayFormatTest, EveryFlippedBitIsRefused)
{
    const std::vector<std::uint8_t> whole = Encode(true);
    for (std::size_t byte = 0; byte < whole.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit)
        {
            std::vector<std::uint8_t> flipped = whole;
            flipped[byte] ^= static_cast<std::uint8_t>(1 << bit);
            std::string error;
            EXPECT_FALSE(Decode(flipped, error)) << "byte " << byte << " bit " << bit;
            EXPECT_FALSE(error.empty());
        }
}

TEST(ReplayFormatTest, AnotherFormatVersionIsNamed)
{
    std::vector<std::uint8_t> bytes = Encode(true);
    bytes[8] = 9;
    std::string error;
    EXPECT_FALSE(Decode(bytes, error));
    EXPECT_EQ(error, "a replay of format 9; this program reads format 1");
}

TEST(ReplayFormatTest, AFileThatIsNotThereOrIsAFolderIsRefusedWithItsName)
{
    std::string error;
    EXPECT_FALSE(ReadReplayFile("/nonexistent/run.snowreplay", error));
    EXPECT_NE(error.find("/nonexistent/run.snowreplay"), std::string::npos);
    EXPECT_FALSE(ReadReplayFile("/tmp", error));
    EXPECT_NE(error.find("not a file"), std::string::npos);
}

TEST(ReplayFormatTest, CrcMatchesTheStandardCheckValue)
{
    const char* check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check), std::strlen(check)), 0xCBF43926u);
}

}  // namespace
