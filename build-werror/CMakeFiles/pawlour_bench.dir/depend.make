# Empty dependencies file for pawlour_bench.
# This may be replaced when dependencies are built.
