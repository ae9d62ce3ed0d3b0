# The entry-point tests load the built module quellmar.dll; build it first.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL add_dependencies host_tests quellmar)
