// Put ahead of the headless runner's code for node. The runner plays a whole game in one call, on
// the core the game plays on. With V8's usual tiers the optimising compiler takes over the scene load
// and the frame loop early, compiling large functions for code that has then mostly done its work;
// with the baseline compiler alone, long games lose the optimised code. A larger tiering budget keeps
// both: a function is optimised only once it has run a good while (in the greedy hour about eight
// functions are, the frame, the bot, the animators and the carriers among them).
// Measured on one core, the greedy bot's hour / four game hours / eight game hours:
//   usual tiers                          0.82 s / 2.33 s
//   baseline compiler alone              0.46 s / 2.50 s / 5.80 s
//   this budget (2e9; the most V8 takes, 2^31-1, plays the same)   0.52 s / 2.17 s / 4.52 s
//   budgets 5e7, 2e8, 5e8, 1e9, 1.5e9    0.71, 0.66, 0.61, 0.58, 0.55 s for the hour
//   every function optimised up front (--no-wasm-dynamic-tiering)   1.27 s for the hour
//   the quicker register allocator for optimised code (--turbo-force-mid-tier-regalloc)
//                                        0.50 s / 2.27 s / 4.92 s
//   V8's inlining of WebAssembly calls (--wasm-inlining)   0.59 s / 2.35 s
// On two cores the optimising compiler runs beside the game: 0.44 s for the hour with this budget,
// 0.46 s with the baseline compiler alone, 0.51 s with the usual tiers.
// Each function is also checked when it is first called rather than all of them before the start (the
// program is the build's own output); that is now within the noise of the start-up (0.155 s either way).
// Memory accesses need no flag: on x64 V8 reserves 10 GiB of address space around each 32-bit memory
// and lets the processor's page protection catch an access outside it, so the code has no bounds
// checks to leave out. The browser game is built without this and keeps V8's usual tiers.
require('v8').setFlagsFromString('--wasm-tiering-budget=2000000000 --wasm-lazy-validation');
