file(REMOVE_RECURSE
  "CMakeFiles/pawlour_app.dir/app/audio.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/audio.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/game.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/game.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/options.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/options.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/output_file.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/output_file.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/painter.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/painter.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/particles.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/particles.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/replay.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/replay.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/screenshot.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/screenshot.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/state_dump.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/state_dump.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/textures.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/textures.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/view.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/view.cpp.o.d"
  "CMakeFiles/pawlour_app.dir/app/window.cpp.o"
  "CMakeFiles/pawlour_app.dir/app/window.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/pawlour_app.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
