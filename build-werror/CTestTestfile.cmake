# CMake generated Testfile for 
# Source directory: /work/wt/coins
# Build directory: /work/wt/coins/build-werror
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/coins/build-werror/pawlour_tests[1]_include.cmake")
