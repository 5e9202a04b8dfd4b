target_link_libraries(${bench} PRIVATE kelvo_qsl_services)
