#include "app/ReplayFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        EXPECT_EQ(replay->frames.Decoded(), Frames());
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

// A file cut anywhere after its header (a killed run, a full disk) plays every whole chunk before the cut and
// nothing of the chunk it cuts; a cut inside the header leaves nothing to play.
TEST(ReplayFormatTest, ACutFilePlaysUpToItsLastWholeChunk)
{
    const std::vector<std::uint8_t> whole = Encode(true);
    const std::vector<ReplayFrame> all = Frames();
    std::size_t headerEnd = 0;
    std::size_t lastFrames = 0;
    for (std::size_t n = 10; n < whole.size(); ++n)
    {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        std::string error;
        const auto replay = Decode(cut, error);
        if (!replay)
        {
            EXPECT_EQ(headerEnd, 0u) << "refused after the header: " << error;
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
            continue;
        }
        if (headerEnd == 0)
            headerEnd = n;
        EXPECT_FALSE(replay->complete);
        const std::vector<ReplayFrame> frames = replay->frames.Decoded();
        ASSERT_LE(frames.size(), all.size());
        EXPECT_TRUE(std::equal(frames.begin(), frames.end(), all.begin())) << "only whole frames, as written";
        EXPECT_GE(frames.size(), lastFrames) << "a longer piece never plays less";
        lastFrames = frames.size();
    }
    EXPECT_GT(headerEnd, 0u);
    EXPECT_EQ(lastFrames, all.size()) << "a file cut inside its end chunk still has every frame";

    // The cut is told apart from a run killed between two flushes.
    std::string error;
    EXPECT_TRUE(Decode(std::vector<std::uint8_t>(whole.begin(), whole.end() - 3), error)->torn);
    EXPECT_FALSE(Decode(Encode(false), error)->torn);
}

// A flipped bit is never played: the file is refused, or it reads as cut short at the damaged chunk's
// length, and then only the whole chunks before it play.
TEST(ReplayFormatTest, AFlippedBitIsNeverPlayed)
{
    const std::vector<std::uint8_t> whole = Encode(true);
    const std::vector<ReplayFrame> all = Frames();
    for (std::size_t byte = 0; byte < whole.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit)
        {
            std::vector<std::uint8_t> flipped = whole;
            flipped[byte] ^= static_cast<std::uint8_t>(1 << bit);
            std::string error;
            const auto replay = Decode(flipped, error);
            if (!replay)
            {
                EXPECT_FALSE(error.empty());
                continue;
            }
            EXPECT_TRUE(replay->torn) << "byte " << byte << " bit " << bit;
            const std::vector<ReplayFrame> frames = replay->frames.Decoded();
            ASSERT_LE(frames.size(), all.size());
            EXPECT_TRUE(std::equal(frames.begin(), frames.end(), all.begin())) << "byte " << byte << " bit " << bit;
        }
}

// An event takes a byte in the file and dozens decoded: the frames stay in their encoded form until they
// are played, so a replay full of input takes about its file's size.
TEST(ReplayFormatTest, AReplayOfManySmallEventsTakesAboutItsFilesSize)
{
    ReplayEncoder enc;
    enc.Begin(Header());
    ReplayFrame busy{1.0f / 60, true, {}};
    for (int i = 0; i < 4000; ++i) busy.events.push_back(Button(1, i % 2 == 0));
    for (int f = 0; f < 500; ++f)
    {
        enc.Add(busy);
        if (f % 50 == 49)
            enc.Flush();
    }
    enc.End();
    const std::vector<std::uint8_t> encoded = enc.TakeBytes();
    std::vector<std::uint8_t> bytes(encoded.begin(), encoded.end());  // as read from a file: no spare room
    const std::size_t fileBytes = bytes.size();
    std::string error;
    const auto replay = DecodeReplay(std::move(bytes), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->frames.size(), 500u);
    EXPECT_LE(replay->frames.MemoryBytes(), fileBytes + 4096);

    ReplayFrames::Reader reader = replay->frames.Read();
    ReplayFrame frame;
    std::size_t read = 0;
    while (reader.Next(frame))
    {
        ++read;
        ASSERT_EQ(frame, busy);
    }
    EXPECT_EQ(read, 500u);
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
