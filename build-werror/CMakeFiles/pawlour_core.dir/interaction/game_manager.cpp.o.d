CMakeFiles/pawlour_core.dir/interaction/game_manager.cpp.o: \
 /work/wt/coins/interaction/game_manager.cpp /usr/include/stdc-predef.h \
 /work/wt/coins/interaction/game_manager.h
