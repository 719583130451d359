// Put ahead of the headless runner's code for node. The runner plays a whole game in one call, on
// the core the game plays on. With V8's usual tiers the optimising compiler takes over the scene load
// and the frame loop early, compiling large functions for code that has then mostly done its work;
// with the baseline compiler alone, long games lose the optimised code. A larger tiering budget keeps
// both: a function is optimised only once it has run a good while. On one core the greedy bot's hour
// took 0.71 s with the usual tiers, 0.44 s with the baseline compiler alone and 0.50 s with this; four
// game hours 2.15 s, 2.47 s and 2.08 s. Each function is also checked when it is first called rather
// than all of them before the start (about 10 ms less; the program is the build's own output). The
// browser game is built without this and keeps V8's usual tiers.
require('v8').setFlagsFromString('--wasm-tiering-budget=2000000000 --wasm-lazy-validation');
