file(REMOVE_RECURSE
  "CMakeFiles/pawlour_bench.dir/bench/bath_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/bath_bench.cpp.o.d"
  "CMakeFiles/pawlour_bench.dir/bench/physics_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/physics_bench.cpp.o.d"
  "CMakeFiles/pawlour_bench.dir/bench/present_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/present_bench.cpp.o.d"
  "CMakeFiles/pawlour_bench.dir/bench/runtime_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/runtime_bench.cpp.o.d"
  "CMakeFiles/pawlour_bench.dir/bench/scene_load_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/scene_load_bench.cpp.o.d"
  "CMakeFiles/pawlour_bench.dir/bench/tween_bench.cpp.o"
  "CMakeFiles/pawlour_bench.dir/bench/tween_bench.cpp.o.d"
  "pawlour_bench"
  "pawlour_bench.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pawlour_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
