#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// A replay is a run's starting point and, frame by frame, the time step and the raw input the game read,
/// so that feeding them back to the same program plays the same run. The layout is ours and is read back
/// strictly: a file that is not a replay or has a flipped bit is refused, never half-played; one cut short
/// (a killed run, a full disk) plays up to its last whole chunk.
///
///     file   := "SNOWRPLY" | u16 format version | chunk*
///     chunk  := u8 kind | u32 payload length | payload | u32 CRC-32 of kind, length and payload
///     kind 1 := header, once and first: a CBOR map (see ReplayHeader)
///     kind 2 := frames: u32 frame count | frame* (each chunk starts from a clean decoder state)
///     kind 3 := end: u32 total frames (absent when the run was killed: the replay ends at the last flush)
///     frame  := u8 bits (0: a new time step follows as f32, 1: window focused, 2-7: event count, 63 = a
///               varint count follows) | [f32 dt] | [varint count] | event*
///     event  := u8 tag (bits 0-2 kind) + payload:
///               0 pointer: two zigzag varints from the last position (0, 0 at a chunk's start): tag bit 3
///                          set = whole-pixel moves, else differences of the f32 bit patterns
///               1 button:  tag bits 3-4 button, bit 5 pressed
///               2 key:     tag bit 3 pressed, then u8 key code
///               3 text:    varint byte count (at most 256), UTF-8 bytes
///               4 screen:  two varints, the new width and height in pixels
///               5 stick:   f32, a game controller's stick across (-1..1)
/// Integers are little-endian. Whole-pixel moves (a real mouse) take 3 bytes; a held finger that does not
/// move and a fixed time step cost one byte a frame.

/// Who made the replay and where the run started.
struct ReplayHeader
{
    std::string program;  ///< the program's version, e.g. "0.1.0"
    std::string commit;   ///< the commit it was built from, or "unknown"
    std::uint64_t seed = 0;
    std::string scene = "Startup";
    int width = 1080, height = 1920;  ///< the screen at the start, in pixels
    bool autoplay = false;  ///< the run was played by the bot (the replay feeds its input; no bot runs)
    /// The player's saved data at the start: ints and strings by key.
    std::map<std::string, std::variant<std::int64_t, std::string>> player;
};

struct ReplayEvent
{
    enum class Kind : std::uint8_t
    {
        Pointer,
        Button,
        Key,
        Text,
        Screen,  ///< the screen the game draws to changed size (a window resized)
        Stick,   ///< a game controller's stick moved across
    };
    Kind kind = Kind::Pointer;
    float x = 0.0f, y = 0.0f;  ///< Pointer: pixels, origin bottom-left; Stick: x only, -1..1
    int code = 0;              ///< Button: 0..3; Key: the engine's key code
    int width = 0, height = 0; ///< Screen: pixels [Limits: 1 <= value <= 65535]
    bool pressed = false;      ///< Button, Key
    std::string text;          ///< Text: UTF-8

    bool operator==(const ReplayEvent&) const = default;
};

/// One frame as the game read it: its time step, whether the window had focus, and the raw input written
/// before the frame latched it, in the order it came.
struct ReplayFrame
{
    float dt = 0.0f;  ///< [Units: seconds of unscaled frame time; Limits: 0 <= dt <= 1]
    bool focused = true;
    std::vector<ReplayEvent> events;

    bool operator==(const ReplayFrame&) const = default;
};

/// Builds the bytes of a replay: `Begin` once, then frames, `Flush` whenever the bytes so far should reach
/// the disk (the caller writes `TakeBytes()`), `End` at a clean finish.
class ReplayEncoder
{
public:
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr std::size_t kMaxText = 256;

    void Begin(const ReplayHeader& header);
    void Add(const ReplayFrame& frame);
    /// Closes the open frames chunk, if any.
    void Flush();
    void End();
    /// The bytes made since the last call.
    std::vector<std::uint8_t> TakeBytes();

    std::uint32_t Frames() const { return m_totalFrames; }

private:
    void Chunk(std::uint8_t kind, const std::vector<std::uint8_t>& payload);

    std::vector<std::uint8_t> m_out;
    std::vector<std::uint8_t> m_frames;
    std::uint32_t m_chunkFrames = 0;
    std::uint32_t m_totalFrames = 0;
    float m_lastDt = -1.0f;
    float m_lastX = 0.0f, m_lastY = 0.0f;
};

/// The frames of a replay, kept as the checked chunks of the file and decoded one at a time as they are
/// played: an event takes a byte or two in a file and several dozen once decoded, so a replay held
/// decoded would take many times its file in memory.
class ReplayFrames
{
public:
    /// Walks the frames in order, from the first.
    class Reader
    {
    public:
        explicit Reader(const ReplayFrames& frames) : m_frames(&frames) {}
        /// Decodes the next frame into `frame` (its events replaced); false after the last one.
        bool Next(ReplayFrame& frame);

    private:
        const ReplayFrames* m_frames;
        std::size_t m_chunk = 0;
        std::size_t m_pos = 0;
        std::uint32_t m_left = 0;
        bool m_inChunk = false;
        float m_dt = -1.0f, m_x = 0.0f, m_y = 0.0f;
    };

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Reader Read() const { return Reader(*this); }
    /// Every frame at once, decoded: for tests and tools on short replays.
    std::vector<ReplayFrame> Decoded() const;
    /// Bytes this holds. [Units: bytes]
    std::size_t MemoryBytes() const { return m_bytes.capacity() + m_chunks.capacity() * sizeof(Chunk); }

private:
    friend struct ReplayFramesBuilder;
    struct Chunk
    {
        std::size_t offset = 0;  ///< of the chunk's payload (its frame count first) in `m_bytes`
        std::size_t length = 0;
    };
    std::vector<std::uint8_t> m_bytes;
    std::vector<Chunk> m_chunks;
    std::size_t m_count = 0;
};

struct Replay
{
    ReplayHeader header;
    ReplayFrames frames;
    bool complete = false;  ///< false: the recording stopped without its end (the run was killed)
    /// The file ends inside a chunk (a disk that filled, a copy cut short): what follows the last whole
    /// chunk is lost, and the replay plays up to there.
    bool torn = false;
};

/// Reads a whole replay from its bytes. On failure `error` says what is wrong in one line.
std::optional<Replay> DecodeReplay(const std::uint8_t* data, std::size_t size, std::string& error);
/// As above, keeping `bytes` as the replay's own rather than copying its chunks.
std::optional<Replay> DecodeReplay(std::vector<std::uint8_t> bytes, std::string& error);

/// Reads a replay file; files over 256 MiB are refused.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

/// CRC-32 (IEEE 802.3, as zip and PNG use), to tell a damaged replay from a good one.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
