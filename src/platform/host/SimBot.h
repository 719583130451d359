#pragma once
// A player program for the headless runner (the balance bot and the like): it looks at the game
// each frame and feeds input, as a script would.
namespace fi {

class GameHost;

class SimBot {
public:
    virtual ~SimBot() = default;
    /// Called before every frame the runner plays, after the script's steps due at that time.
    virtual void OnFrame(GameHost& host) = 0;
};

}  // namespace fi
