// Both WebAssembly programs (the browser game and the runner for node) are linked with
// --wrap=strtod --wrap=strtof, so every number the JSON reader, the store and the settings read comes
// here first. The C library's own functions work in software 128-bit arithmetic in WebAssembly, slow
// for the short numbers content files are made of; those are read exactly by one floating-point
// operation, and every other text still goes to the library.
#include "platform/core/ShortDecimal.h"

extern "C" {

double __real_strtod(const char* text, char** end);
float __real_strtof(const char* text, char** end);

double __wrap_strtod(const char* text, char** end) {
    double value;
    const char* stop;
    if (!fi::ReadShortDecimal(text, value, stop)) return __real_strtod(text, end);
    if (end) *end = const_cast<char*>(stop);
    return value;
}

float __wrap_strtof(const char* text, char** end) {
    float value;
    const char* stop;
    if (!fi::ReadShortDecimal(text, value, stop)) return __real_strtof(text, end);
    if (end) *end = const_cast<char*>(stop);
    return value;
}

}  // extern "C"
