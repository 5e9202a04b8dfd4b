target_link_libraries(${bench} PRIVATE kelvo_wsjtx kelvo_entry_views kelvo_tui_testing kelvo_test_support)
add_dependencies(${bench} kelvo_data_lists)
