#pragma once

namespace Snow
{
class Scene;
}

/// Registers the demo scene "Ranking" and the templates of its screens ("UI/RunnerIOStartUI",
/// "UI/RunnerIOEndUI", "UI/PlayerRankUnit", "UI/PlayerNameTag"). No level opens these screens; the demo
/// shows them with a made-up race: the name screen first, its start button brings up the results.
void RegisterRankingScene();

/// Builds the demo scene.
void BuildRankingScene(Snow::Scene& scene);
