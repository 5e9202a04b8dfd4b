kelvo_test(summary_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/summary_files_test.cpp
  LIBS kelvo_summary_tables)
