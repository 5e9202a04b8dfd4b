kelvo_test(summary_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/summary_files_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/summary_update_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/rebuild_summary_test.cpp
  LIBS kelvo_summary)
