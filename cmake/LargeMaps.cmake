# Large generated maps (content/tools/make_large_map.py) for the soak test and the benchmarks: a scene
# and the saved game whose routes it plays, for each number of carriers below. They are written into
# the build folder, not kept in the repository, and the generator writes the same files every time.
find_program(PYTHON3 python3 REQUIRED)
set(FREIGHT_LARGE_MAP_DIR ${CMAKE_BINARY_DIR}/large-map)
set(FREIGHT_LARGE_MAP_CARRIERS 1000 2000 4000 10000 40000)
set(large_map_outputs)
foreach(carriers IN LISTS FREIGHT_LARGE_MAP_CARRIERS)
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
  list(APPEND large_map_outputs ${scene} ${store})
endforeach()
add_custom_target(large_maps ALL DEPENDS ${large_map_outputs})
