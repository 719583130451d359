cmake_minimum_required(VERSION 3.20)
# Fails when game code reads a scene object's part by child index outside the layout headers. Run as
#   cmake -DSOURCE_DIR=<repo>/src -P cmake/CheckChildIndices.cmake
# The child indices of buildings, routes, cargo, ships, cities and panels are written once, in the
# game's *Layout.h headers (and the path walker LayoutPath.h); every other game file reads parts by
# those names, or walks children() when it wants them all.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckChildIndices: give -DSOURCE_DIR=<repo>/src")
endif()
set(violations 0)
file(GLOB_RECURSE files "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp")
foreach(file ${files})
  get_filename_component(leaf "${file}" NAME)
  if(leaf MATCHES "Layout\\.h$" OR leaf STREQUAL "LayoutPath.h")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "GetChild[ \t]*\\(")
  foreach(line ${lines})
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    string(STRIP "${line}" line)
    message(SEND_ERROR "child index check: src/${shown} reads a part by child index: ${line}")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "child index check: ${violations} read(s) by child index outside the layout headers; "
                      "name the part in the subsystem's *Layout.h and read it from there")
endif()
message(STATUS "child index check: game code reads parts only through the layout headers")
