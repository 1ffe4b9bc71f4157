#include "app/ReplayFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
constexpr char kMagic[8] = {'S', 'N', 'O', 'W', 'R', 'P', 'L', 'Y'};
constexpr std::uint8_t kHeaderChunk = 1;
constexpr std::uint8_t kFramesChunk = 2;
constexpr std::uint8_t kEndChunk = 3;
constexpr std::size_t kChunkOverhead = 1 + 4 + 4;
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr std::uint8_t kEscapeCount = 63;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<std::uint8_t>& out, float f) { PutU32(out, std::bit_cast<std::uint32_t>(f)); }

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    while (v >= 0x80)
    {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint64_t ZigZag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// A whole pixel that a short varint can carry: real mice give these; the bot's floats do not.
bool WholePixel(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e7f && std::nearbyint(v) == v; }

// A pointer that glides by fractions of a pixel moves its float's bit pattern by a few thousand: the
// difference of the patterns takes two or three varint bytes where the float takes four, and is exact.
std::uint64_t BitsDelta(float from, float to)
{
    const auto a = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(from));
    const auto b = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(to));
    return ZigZag(b - a);
}

float FromBitsDelta(float from, std::uint64_t delta)
{
    const std::int64_t bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(from)) + UnZigZag(delta);
    return std::bit_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

/// Bounds-checked reading of one chunk's payload; any overrun marks the reader failed.
class Cursor
{
public:
    Cursor(const std::uint8_t* data, std::size_t size, std::size_t pos = 0) : m_data(data), m_size(size), m_pos(pos) {}

    bool Ok() const { return m_ok; }
    std::size_t Pos() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_size; }
    std::uint8_t U8() { return Has(1) ? m_data[m_pos++] : 0; }
    std::uint32_t U32()
    {
        if (!Has(4))
            return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_data[m_pos++]) << (8 * i);
        return v;
    }
    float F32() { return std::bit_cast<float>(U32()); }
    std::uint64_t Varint()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7)
        {
            const std::uint8_t b = U8();
            if (!m_ok)
                return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        m_ok = false;
        return 0;
    }
    std::string Bytes(std::size_t n)
    {
        if (!Has(n))
            return {};
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }

private:
    bool Has(std::size_t n)
    {
        if (m_ok && m_size - m_pos >= n)
            return true;
        m_ok = false;
        return false;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

nlohmann::json HeaderToJson(const ReplayHeader& h)
{
    nlohmann::json player = nlohmann::json::object();
    for (const auto& entry : h.player)
        std::visit([&](const auto& v) { player[entry.first] = v; }, entry.second);
    return {{"program", h.program}, {"commit", h.commit},     {"seed", h.seed},
            {"scene", h.scene},     {"autoplay", h.autoplay}, {"player", player},
            {"width", h.width},     {"height", h.height}};
}

// The CBOR reader recurses once per nesting level; a header is two levels deep, so anything deeper is
// refused before it can run the stack out.
struct DepthCheck
{
    int depth = 0;
    bool Open() { return ++depth <= 4; }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(std::int64_t) { return true; }
    bool number_unsigned(std::uint64_t) { return true; }
    bool number_float(double, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(nlohmann::json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(std::string&) { return true; }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

std::optional<ReplayHeader> HeaderFromCbor(const std::string& bytes, std::string& error)
{
    DepthCheck depth;
    const bool shallow = nlohmann::json::sax_parse(bytes, &depth, nlohmann::json::input_format_t::cbor);
    const nlohmann::json j = shallow ? nlohmann::json::from_cbor(bytes, true, false) : nlohmann::json();
    if (j.is_discarded() || !j.is_object())
    {
        error = "damaged: its header is not readable";
        return std::nullopt;
    }
    ReplayHeader h;
    try
    {
        h.program = j.at("program").get<std::string>();
        h.commit = j.at("commit").get<std::string>();
        h.seed = j.at("seed").get<std::uint64_t>();
        h.scene = j.at("scene").get<std::string>();
        h.autoplay = j.at("autoplay").get<bool>();
        h.width = j.at("width").get<int>();
        h.height = j.at("height").get<int>();
        if (h.width < 1 || h.height < 1 || h.width > 65535 || h.height > 65535)
            throw std::runtime_error("screen size");
        for (const auto& [key, value] : j.at("player").items())
        {
            if (value.is_number_integer())
                h.player[key] = value.get<std::int64_t>();
            else if (value.is_string())
                h.player[key] = value.get<std::string>();
            else
                throw std::runtime_error("player value of another kind");
        }
    }
    catch (const std::exception&)
    {
        error = "damaged: its header lacks a field or has one of the wrong kind";
        return std::nullopt;
    }
    return h;
}

// Where a frames chunk's decoding stands: each chunk starts from a clean state.
struct FrameState
{
    float dt = -1.0f;
    float x = 0.0f, y = 0.0f;
};

// Decodes the frame at `in` into `f`; false, with `error` set, on anything a recorder never writes.
bool DecodeFrame(Cursor& in, FrameState& state, ReplayFrame& f, std::string& error)
{
    f.events.clear();
    const std::uint8_t bits = in.U8();
    if (bits & 1)
        state.dt = in.F32();
    if (!(state.dt >= 0.0f && state.dt <= 1.0f))
    {
        error = "a frame has no valid time step";
        return false;
    }
    f.dt = state.dt;
    f.focused = bits & 2;
    std::uint64_t events = bits >> 2;
    if (events == kEscapeCount)
        events = in.Varint();
    // Every event takes a byte at least, so a count beyond the bytes left is damage, not a big frame.
    if (events > (1u << 20))
    {
        error = "a frame claims more input than any run makes";
        return false;
    }
    for (std::uint64_t e = 0; e < events && in.Ok(); ++e)
    {
        ReplayEvent ev;
        const std::uint8_t tag = in.U8();
        ev.kind = static_cast<ReplayEvent::Kind>(tag & 7);
        switch (ev.kind)
        {
        case ReplayEvent::Kind::Pointer:
            if (tag & 8)
            {
                state.x += static_cast<float>(UnZigZag(in.Varint()));
                state.y += static_cast<float>(UnZigZag(in.Varint()));
            }
            else
            {
                state.x = FromBitsDelta(state.x, in.Varint());
                state.y = FromBitsDelta(state.y, in.Varint());
            }
            if (!std::isfinite(state.x) || !std::isfinite(state.y))
            {
                error = "a pointer position is not a number";
                return false;
            }
            ev.x = state.x;
            ev.y = state.y;
            break;
        case ReplayEvent::Kind::Button:
            ev.code = (tag >> 3) & 3;
            ev.pressed = tag & 32;
            break;
        case ReplayEvent::Kind::Key:
            ev.pressed = tag & 8;
            ev.code = in.U8();
            break;
        case ReplayEvent::Kind::Text:
        {
            const std::uint64_t n = in.Varint();
            if (n > ReplayEncoder::kMaxText)
            {
                error = "a typed text is longer than any the game takes";
                return false;
            }
            ev.text = in.Bytes(static_cast<std::size_t>(n));
            break;
        }
        case ReplayEvent::Kind::Screen:
            ev.width = static_cast<int>(std::min<std::uint64_t>(in.Varint(), 1u << 20));
            ev.height = static_cast<int>(std::min<std::uint64_t>(in.Varint(), 1u << 20));
            if (ev.width < 1 || ev.height < 1 || ev.width > 65535 || ev.height > 65535)
            {
                error = "a screen size is out of range";
                return false;
            }
            break;
        case ReplayEvent::Kind::Stick:
            ev.x = in.F32();
            if (!(ev.x >= -1.0f && ev.x <= 1.0f))
            {
                error = "a stick position is out of range";
                return false;
            }
            break;
        default:
            error = "a frame holds input of an unknown kind";
            return false;
        }
        f.events.push_back(std::move(ev));
    }
    return true;
}

// Checks every frame of one chunk's payload; answers its frame count, or none with `error` set.
std::optional<std::uint32_t> CheckFrames(const std::uint8_t* payload, std::size_t length, std::string& error)
{
    Cursor in(payload, length);
    const std::uint32_t count = in.U32();
    FrameState state;
    ReplayFrame scratch;
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i)
        if (!DecodeFrame(in, state, scratch, error))
            return std::nullopt;
    if (!in.Ok() || !in.AtEnd())
    {
        error = "a frames chunk does not add up";
        return std::nullopt;
    }
    return count;
}
}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    static const std::array<std::uint32_t, 256> table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void ReplayEncoder::Begin(const ReplayHeader& header)
{
    m_out.insert(m_out.end(), std::begin(kMagic), std::end(kMagic));
    m_out.push_back(static_cast<std::uint8_t>(kFormatVersion & 0xff));
    m_out.push_back(static_cast<std::uint8_t>(kFormatVersion >> 8));
    Chunk(kHeaderChunk, nlohmann::json::to_cbor(HeaderToJson(header)));
}

void ReplayEncoder::Add(const ReplayFrame& frame)
{
    if (m_chunkFrames == 0)
    {
        m_frames.clear();
        PutU32(m_frames, 0);  // the count, filled in at Flush
        m_lastDt = -1.0f;
        m_lastX = m_lastY = 0.0f;
    }
    std::uint8_t bits = 0;
    const bool newDt = frame.dt != m_lastDt;
    if (newDt)
        bits |= 1;
    if (frame.focused)
        bits |= 2;
    const std::size_t events = frame.events.size();
    bits |= static_cast<std::uint8_t>(std::min<std::size_t>(events, kEscapeCount) << 2);
    m_frames.push_back(bits);
    if (newDt)
        PutF32(m_frames, frame.dt);
    if (events >= kEscapeCount)
        PutVarint(m_frames, events);
    m_lastDt = frame.dt;

    for (const ReplayEvent& e : frame.events)
    {
        const auto kind = static_cast<std::uint8_t>(e.kind);
        switch (e.kind)
        {
        case ReplayEvent::Kind::Pointer:
            if (WholePixel(e.x) && WholePixel(e.y) && WholePixel(m_lastX) && WholePixel(m_lastY))
            {
                m_frames.push_back(kind | 8);
                PutVarint(m_frames, ZigZag(static_cast<std::int64_t>(e.x - m_lastX)));
                PutVarint(m_frames, ZigZag(static_cast<std::int64_t>(e.y - m_lastY)));
            }
            else
            {
                m_frames.push_back(kind);
                PutVarint(m_frames, BitsDelta(m_lastX, e.x));
                PutVarint(m_frames, BitsDelta(m_lastY, e.y));
            }
            m_lastX = e.x;
            m_lastY = e.y;
            break;
        case ReplayEvent::Kind::Button:
            m_frames.push_back(static_cast<std::uint8_t>(kind | ((e.code & 3) << 3) | (e.pressed ? 32 : 0)));
            break;
        case ReplayEvent::Kind::Key:
            m_frames.push_back(static_cast<std::uint8_t>(kind | (e.pressed ? 8 : 0)));
            m_frames.push_back(static_cast<std::uint8_t>(e.code));
            break;
        case ReplayEvent::Kind::Text:
        {
            const std::size_t n = std::min(e.text.size(), kMaxText);
            m_frames.push_back(kind);
            PutVarint(m_frames, n);
            m_frames.insert(m_frames.end(), e.text.begin(), e.text.begin() + static_cast<long>(n));
            break;
        }
        case ReplayEvent::Kind::Screen:
            m_frames.push_back(kind);
            PutVarint(m_frames, static_cast<std::uint64_t>(std::clamp(e.width, 1, 65535)));
            PutVarint(m_frames, static_cast<std::uint64_t>(std::clamp(e.height, 1, 65535)));
            break;
        case ReplayEvent::Kind::Stick:
            m_frames.push_back(kind);
            PutF32(m_frames, std::clamp(e.x, -1.0f, 1.0f));
            break;
        }
    }
    ++m_chunkFrames;
    ++m_totalFrames;
}

void ReplayEncoder::Flush()
{
    if (m_chunkFrames == 0)
        return;
    for (int i = 0; i < 4; ++i)
        m_frames[i] = static_cast<std::uint8_t>(m_chunkFrames >> (8 * i));
    Chunk(kFramesChunk, m_frames);
    m_chunkFrames = 0;
}

void ReplayEncoder::End()
{
    Flush();
    std::vector<std::uint8_t> payload;
    PutU32(payload, m_totalFrames);
    Chunk(kEndChunk, payload);
}

std::vector<std::uint8_t> ReplayEncoder::TakeBytes()
{
    std::vector<std::uint8_t> bytes;
    bytes.swap(m_out);
    return bytes;
}

void ReplayEncoder::Chunk(std::uint8_t kind, const std::vector<std::uint8_t>& payload)
{
    const std::size_t start = m_out.size();
    m_out.push_back(kind);
    PutU32(m_out, static_cast<std::uint32_t>(payload.size()));
    m_out.insert(m_out.end(), payload.begin(), payload.end());
    PutU32(m_out, Crc32(m_out.data() + start, m_out.size() - start));
}

struct ReplayFramesBuilder
{
    static void Add(ReplayFrames& frames, std::size_t offset, std::size_t length, std::uint32_t count)
    {
        frames.m_chunks.push_back({offset, length});
        frames.m_count += count;
    }
    static void Own(ReplayFrames& frames, std::vector<std::uint8_t> bytes) { frames.m_bytes = std::move(bytes); }
    // Keeps only the chunks' payloads, copied out of the file's bytes.
    static void Copy(ReplayFrames& frames, const std::uint8_t* data)
    {
        std::size_t total = 0;
        for (const ReplayFrames::Chunk& c : frames.m_chunks) total += c.length;
        frames.m_bytes.reserve(total);
        for (ReplayFrames::Chunk& c : frames.m_chunks)
        {
            const std::size_t at = frames.m_bytes.size();
            frames.m_bytes.insert(frames.m_bytes.end(), data + c.offset, data + c.offset + c.length);
            c.offset = at;
        }
    }
    static const std::vector<std::uint8_t>& Bytes(const ReplayFrames& frames) { return frames.m_bytes; }
    static const std::vector<ReplayFrames::Chunk>& Chunks(const ReplayFrames& frames) { return frames.m_chunks; }
};

namespace
{
// Checks the whole file and notes where its frames chunks lie; their offsets are into `data`.
std::optional<Replay> CheckReplay(const std::uint8_t* data, std::size_t size, std::string& error)
{
    if (size < sizeof(kMagic) + 2 || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
    {
        error = "not a snowcrowd replay";
        return std::nullopt;
    }
    const std::uint16_t version = static_cast<std::uint16_t>(data[8] | (data[9] << 8));
    if (version != ReplayEncoder::kFormatVersion)
    {
        error = "a replay of format " + std::to_string(version) + "; this program reads format " +
                std::to_string(ReplayEncoder::kFormatVersion);
        return std::nullopt;
    }
    Replay replay;
    bool haveHeader = false;
    std::size_t pos = sizeof(kMagic) + 2;
    while (pos < size)
    {
        const std::string where = " (chunk at byte " + std::to_string(pos) + ")";
        Cursor head(data + pos, std::min(size - pos, kChunkOverhead));
        const std::uint8_t kind = head.U8();
        const std::uint32_t length = head.U32();
        if (size - pos < kChunkOverhead || size - pos - kChunkOverhead < length)
        {
            // The writer was stopped in the middle of a chunk: everything before it checked out, so the
            // replay plays that far, as one whose run was killed between two flushes does.
            if (haveHeader && !replay.complete)
            {
                replay.torn = true;
                break;
            }
            error = "damaged: it ends inside a chunk" + where;
            return std::nullopt;
        }
        Cursor crc(data + pos + 5 + length, 4);
        if (Crc32(data + pos, 5 + length) != crc.U32())
        {
            error = "damaged: a chunk's checksum does not match" + where;
            return std::nullopt;
        }
        const std::size_t payload = pos + 5;
        pos += kChunkOverhead + length;
        if (replay.complete)
        {
            error = "damaged: there is more after its end" + where;
            return std::nullopt;
        }
        if (!haveHeader && kind != kHeaderChunk)
        {
            error = "damaged: it does not start with its header" + where;
            return std::nullopt;
        }
        if (kind == kHeaderChunk)
        {
            if (haveHeader)
            {
                error = "damaged: it has two headers" + where;
                return std::nullopt;
            }
            auto header = HeaderFromCbor(std::string(reinterpret_cast<const char*>(data + payload), length), error);
            if (!header)
                return std::nullopt;
            replay.header = std::move(*header);
            haveHeader = true;
        }
        else if (kind == kFramesChunk)
        {
            const std::optional<std::uint32_t> count = CheckFrames(data + payload, length, error);
            if (!count)
            {
                error = "damaged: " + error + where;
                return std::nullopt;
            }
            ReplayFramesBuilder::Add(replay.frames, payload, length, *count);
        }
        else if (kind == kEndChunk)
        {
            Cursor in(data + payload, length);
            const std::uint32_t total = in.U32();
            if (!in.Ok() || !in.AtEnd() || total != replay.frames.size())
            {
                error = "damaged: its end does not match its frames" + where;
                return std::nullopt;
            }
            replay.complete = true;
        }
        else
        {
            error = "damaged: a chunk of unknown kind " + std::to_string(kind) + where;
            return std::nullopt;
        }
    }
    if (!haveHeader)
    {
        error = "damaged: it has no header";
        return std::nullopt;
    }
    return replay;
}
}  // namespace

std::optional<Replay> DecodeReplay(const std::uint8_t* data, std::size_t size, std::string& error)
{
    std::optional<Replay> replay = CheckReplay(data, size, error);
    if (replay)
        ReplayFramesBuilder::Copy(replay->frames, data);
    return replay;
}

std::optional<Replay> DecodeReplay(std::vector<std::uint8_t> bytes, std::string& error)
{
    std::optional<Replay> replay = CheckReplay(bytes.data(), bytes.size(), error);
    if (replay)
        ReplayFramesBuilder::Own(replay->frames, std::move(bytes));
    return replay;
}

bool ReplayFrames::Reader::Next(ReplayFrame& frame)
{
    const std::vector<Chunk>& chunks = ReplayFramesBuilder::Chunks(*m_frames);
    const std::uint8_t* bytes = ReplayFramesBuilder::Bytes(*m_frames).data();
    while (m_chunk < chunks.size())
    {
        const Chunk& c = chunks[m_chunk];
        if (!m_inChunk)
        {
            Cursor in(bytes + c.offset, c.length);
            m_left = in.U32();
            m_pos = in.Pos();
            m_dt = -1.0f;
            m_x = m_y = 0.0f;
            m_inChunk = true;
        }
        if (m_left > 0)
        {
            Cursor in(bytes + c.offset, c.length, m_pos);
            FrameState state{m_dt, m_x, m_y};
            std::string error;
            // Every chunk was checked when the replay was read, so a frame that does not decode now
            // cannot happen; it ends the replay rather than playing half a frame.
            if (!DecodeFrame(in, state, frame, error) || !in.Ok())
            {
                m_chunk = chunks.size();
                return false;
            }
            m_pos = in.Pos();
            m_dt = state.dt;
            m_x = state.x;
            m_y = state.y;
            --m_left;
            return true;
        }
        ++m_chunk;
        m_inChunk = false;
    }
    return false;
}

std::vector<ReplayFrame> ReplayFrames::Decoded() const
{
    std::vector<ReplayFrame> frames;
    frames.reserve(m_count);
    Reader reader(*this);
    for (ReplayFrame f; reader.Next(f);) frames.push_back(f);
    return frames;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
    {
        error = "cannot read \"" + path + "\": " + (ec ? ec.message() : "not a file");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = "cannot read \"" + path + "\": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes)
    {
        error = "\"" + path + "\" is larger than any replay (" + std::to_string(size >> 20) + " MiB)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        error = "cannot read \"" + path + "\"";
        return std::nullopt;
    }
    auto replay = DecodeReplay(std::move(bytes), error);
    if (!replay)
        error = "\"" + path + "\" is " + error;
    return replay;
}
