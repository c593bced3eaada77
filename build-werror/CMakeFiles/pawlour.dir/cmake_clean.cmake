file(REMOVE_RECURSE
  "CMakeFiles/pawlour.dir/app/main.cpp.o"
  "CMakeFiles/pawlour.dir/app/main.cpp.o.d"
  "pawlour"
  "pawlour.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pawlour.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
