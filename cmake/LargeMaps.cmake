# Large generated maps (content/tools/make_large_map.py): a scene and the saved game whose routes it
# plays, for a number of carriers. They are written into the build folder, not kept in the repository,
# and the generator writes the same files every time.
#   large_maps        (every build) the map the soak test in ctest plays
#   large_maps_bench  (on demand) the maps of the large-map benchmarks:
#                     cmake --build --preset default --target large_maps_bench
set(FREIGHT_LARGE_MAP_DIR ${CMAKE_BINARY_DIR}/large-map)

# A target `name` writing the large map of each number of CARRIERS; with ALL, every build writes them.
function(freight_large_maps name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALL" "" "CARRIERS")
  set(outputs)
  foreach(carriers IN LISTS arg_CARRIERS)
    set(scene ${FREIGHT_LARGE_MAP_DIR}/large_map_${carriers}.json)
    set(store ${FREIGHT_LARGE_MAP_DIR}/large_map_${carriers}.store)
    add_custom_command(
      OUTPUT ${scene} ${store}
      COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/content/tools/make_large_map.py --carriers ${carriers}
              --scene ${scene} --store ${store}
      DEPENDS ${CMAKE_SOURCE_DIR}/content/tools/make_large_map.py ${CMAKE_SOURCE_DIR}/content/tools/make_scene.py
              ${CMAKE_SOURCE_DIR}/content/tools/scene_writer.py
      COMMENT "Writing the large map with ${carriers} carriers"
      VERBATIM)
    list(APPEND outputs ${scene} ${store})
  endforeach()
  if(arg_ALL)
    add_custom_target(${name} ALL DEPENDS ${outputs})
  else()
    add_custom_target(${name} DEPENDS ${outputs})
  endif()
endfunction()

freight_large_maps(large_maps ALL CARRIERS 2000)
freight_large_maps(large_maps_bench CARRIERS 1000 4000 10000 40000)
