# The look-up tests use the built module quellmar.dll as a module to look in.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL add_dependencies outside_tests quellmar)
