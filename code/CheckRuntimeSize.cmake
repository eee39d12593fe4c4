# Fails the build when the minified runtime grew beyond its budget.
# cmake -DFILE=<path> -DLIMIT=<bytes> -P CheckRuntimeSize.cmake
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than the ${LIMIT} bytes allowed for the runtime")
endif()
