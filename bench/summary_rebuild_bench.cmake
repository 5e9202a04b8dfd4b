target_link_libraries(${bench} PRIVATE kelvo_summary)
add_dependencies(${bench} kelvo_data_lists)
