#pragma once
// Registers every behaviour class of the game (and the engine's own components) by name, so the
// scene loader and the bindings can find them.
void RegisterGameTypes();
