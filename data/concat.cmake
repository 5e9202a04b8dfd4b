# cmake -DOUT=file -DSOURCES="a;b;c" -P concat.cmake
file(WRITE ${OUT} "")
foreach(source IN LISTS SOURCES)
  file(READ ${source} text)
  file(APPEND ${OUT} "${text}\n")
endforeach()
