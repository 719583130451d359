// Fuzz target: the headless runner's script reader. Whatever the text, it returns a script or one
// message; a script it accepts has its steps in time order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fi::SimScriptParse parsed = fi::ParseSimScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!parsed.ok) {
        if (parsed.error.empty()) __builtin_trap();
        return 0;
    }
    for (size_t i = 1; i < parsed.script.steps.size(); ++i)
        if (parsed.script.steps[i].atNanos < parsed.script.steps[i - 1].atNanos) __builtin_trap();
    return 0;
}
