# The logbook statistics. kelvo_summary_tables holds the counters, their
# files and the country search (views and the entry panes read it);
# kelvo_summary counts contacts and rebuilds, and so needs the country list
# and the field checks.
add_library(kelvo_summary_tables STATIC
  ${CMAKE_CURRENT_LIST_DIR}/summary_counts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_summary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_files.cpp
)
target_link_libraries(kelvo_summary_tables PUBLIC kelvo_platform)

add_library(kelvo_summary STATIC
  ${CMAKE_CURRENT_LIST_DIR}/summary_update.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rebuild_summary.cpp
)
target_link_libraries(kelvo_summary PUBLIC kelvo_summary_tables kelvo_logbook kelvo_lists kelvo_entry)
