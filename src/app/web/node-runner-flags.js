// Put ahead of the headless runner's code for node. The runner plays a whole game in one call: V8's
// optimising compiler would take over the scene load and the frame loop only after they have run a
// while, compiling large functions on the same core the game plays on, mostly for code that has then
// already done its work. On one core the baseline compiler alone starts the default map in 0.13 s
// instead of 0.34 s and plays the greedy bot's hour in 0.70 s instead of 0.96 s. Each function is
// also checked when it is first called rather than all of them before the start (about 10 ms less;
// the program is the build's own output). The browser game is built without this and keeps V8's
// usual tiers.
require('v8').setFlagsFromString('--liftoff-only --wasm-lazy-validation');
