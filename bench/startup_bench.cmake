# The floor, and the small program through which peak memory is measured.
add_executable(startup_floor ${CMAKE_CURRENT_SOURCE_DIR}/floor/print_version.cpp)
add_executable(startup_peak_of ${CMAKE_CURRENT_SOURCE_DIR}/floor/peak_of.cpp)
add_dependencies(${bench} kelvo-log startup_floor startup_peak_of)
target_compile_definitions(${bench} PRIVATE KELVO_LOG_PROGRAM="$<TARGET_FILE:kelvo-log>"
  KELVO_STARTUP_FLOOR="$<TARGET_FILE:startup_floor>" KELVO_PEAK_OF="$<TARGET_FILE:startup_peak_of>")
if(TARGET kelvo_data_lists)
  add_dependencies(${bench} kelvo_data_lists)
endif()
