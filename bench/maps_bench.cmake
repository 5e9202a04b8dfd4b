target_link_libraries(${bench} PRIVATE kelvo_maps)
add_dependencies(${bench} kelvo_data_lists)
