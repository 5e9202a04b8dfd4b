target_link_libraries(${bench} PRIVATE kelvo_test_support)
