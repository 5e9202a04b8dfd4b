target_link_libraries(${bench} PRIVATE kelvo_entry_views kelvo_tui_testing)
add_dependencies(${bench} kelvo_data_lists)
