target_link_libraries(${bench} PRIVATE kelvo_summary)
if(TARGET kelvo_data_lists)
  add_dependencies(${bench} kelvo_data_lists)
endif()
