#pragma once

class PlayerController;

/// Holds the crowd at a set number of skiers while levels are played, so that a frame can be measured at a
/// known crowd (the benchmarks, and `--crowd` in the game and the page). Newcomers are taken from the avatar
/// pool and join the crowd without an effect. The hold draws no random numbers of its own.
class CrowdHold
{
public:
    /// Most skiers a crowd is held at: the largest crowd the frame is measured with.
    static constexpr int kMost = 3000;

    /// A hold at `crowd` skiers. [Limits: 1 <= crowd <= kMost]
    explicit CrowdHold(int crowd);

    /// Once a frame, before it is played. On the start screen the crowd is filled up to its size in a block
    /// behind its front; in the run down the course it is brought back every few frames (see `Hold`). Past
    /// the finish line it is left alone, as the bonus row takes it and the level ends when it is gone.
    void BeforeFrame();

    int Crowd() const { return m_crowd; }

    /// Adds avatars from the pool until `ctrl` has `crowd` of them, 14 abreast in rows behind the front-most
    /// avatar, across the middle of the slope.
    static void Fill(PlayerController& ctrl, int crowd);
    /// Adds avatars from the pool until `ctrl` has `crowd` of them, each just behind a skier still running,
    /// so that a crowd steered through gaps keeps its size past them.
    static void FillAmong(PlayerController& ctrl, int crowd);
    /// Tops the crowd up beside the skiers still running once obstacles took a tenth of it, and sends the
    /// newest joiners back to the pool once gates grew it by a tenth: a level is played by about `crowd`.
    static void Hold(PlayerController& ctrl, int crowd);

private:
    int m_crowd;
    int m_frame = 0;
};
