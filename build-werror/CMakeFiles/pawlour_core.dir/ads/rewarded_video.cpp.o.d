CMakeFiles/pawlour_core.dir/ads/rewarded_video.cpp.o: \
 /work/wt/coins/ads/rewarded_video.cpp /usr/include/stdc-predef.h \
 /work/wt/coins/ads/rewarded_video.h
