# The floor: a bare program on the same C++ runtime.
add_executable(startup_floor ${CMAKE_CURRENT_SOURCE_DIR}/floor/print_version.cpp)
add_dependencies(${bench} kelvo-log startup_floor)
target_compile_definitions(${bench} PRIVATE KELVO_LOG_PROGRAM="$<TARGET_FILE:kelvo-log>"
  KELVO_STARTUP_FLOOR="$<TARGET_FILE:startup_floor>")
if(TARGET kelvo_data_lists)
  add_dependencies(${bench} kelvo_data_lists)
endif()
