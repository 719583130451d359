# Precompiled headers: the standard library and JSON headers most of the engine and game include, and
# googletest for the tests, parsed once per target instead of once per source file. Every source still
# includes what it uses; FREIGHT_PCH=OFF builds without them to check that it does.
option(FREIGHT_PCH "Precompile the common standard, JSON and googletest headers" ON)

set(FREIGHT_COMMON_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <sstream> <string>
  <string_view> <vector> <nlohmann/json.hpp>)

# freight_precompile_common_headers(TARGET [EXTRA_HEADER ...])
function(freight_precompile_common_headers target)
  if(FREIGHT_PCH)
    target_precompile_headers(${target} PRIVATE ${FREIGHT_COMMON_HEADERS} ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ 12 loses the system-header mark of <string> when it comes in through the precompiled
      # header and then warns about its own std::string concatenation (a known false -Warray-bounds).
      target_compile_options(${target} PRIVATE -Wno-array-bounds)
    endif()
  endif()
endfunction()
