# The default map is generated: content/scene.json and content/routes.json must be exactly what
# content/tools/make_scene.py writes from its tables.
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<empty folder> -DPYTHON3=<python3> -P cmake/CheckGeneratedMap.cmake
if(NOT SOURCE_DIR OR NOT WORK_DIR OR NOT PYTHON3)
  message(FATAL_ERROR "CheckGeneratedMap: give -DSOURCE_DIR=<repo> -DWORK_DIR=<folder> -DPYTHON3=<python3>")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PYTHON3} ${SOURCE_DIR}/content/tools/make_scene.py --out ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "map generator: content/tools/make_scene.py failed:\n${output}")
endif()
set(differ "")
foreach(name scene.json routes.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${SOURCE_DIR}/content/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ content/${name})
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(differ)
  message(FATAL_ERROR "map generator: ${differ} is not what content/tools/make_scene.py writes; never edit "
                      "them by hand: change the generator's tables and run python3 content/tools/make_scene.py")
endif()
